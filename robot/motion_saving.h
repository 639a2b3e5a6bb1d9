#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"
#include "robot/code_page.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"
#include "robot/motion_loading.h"
#include "robot/motion_origin.h"

namespace kanbelogen {

/// A character of a motion that the encoding it is to be saved in cannot hold.
struct UnencodableCharacter {
  std::string character;  ///< the character, UTF-8
  char32_t codePoint = 0;
  std::size_t lineIndex = 0;  ///< its line, counted from 0 as the conversion's messages count
  bool operator==(const UnencodableCharacter&) const = default;
};

/// A motion file's new content, or the character that keeps it from being written.
struct ComposedMotionFile {
  std::string bytes;  ///< empty when unencodable is set
  /// The lines after the text, as bytes ends with them: the rest in the new encoding.
  std::string rest;
  std::optional<UnencodableCharacter> unencodable;
};

/// The bytes of a motion file that holds text (the motion box, UTF-8) followed by rest, the
/// file's lines that the box does not hold, in restEncoding: text in encoding, every line ended
/// by CR LF, then rest, byte for byte when encoding is of restEncoding's kind (Shift-JIS, or
/// UTF-8 with or without a byte-order mark), and otherwise turned from restEncoding into
/// encoding. When the result would hold a character that encoding cannot, nothing is composed
/// and the first such character is named.
ComposedMotionFile ComposeMotionFile(std::string_view text, std::string_view rest,
                                     TextEncoding restEncoding, TextEncoding encoding);

/// Why a motion was not saved; the failure's message is what the user is shown or asked.
enum class MotionSaveFailure {
  /// A character the encoding cannot hold; the message asks whether to save as UTF-8
  /// (UnencodableCharacterQuestion).
  kUnencodable,
  /// The file is no longer what was loaded or last saved: another program changed, replaced,
  /// deleted and made anew, or created it; the message says so (ChangedOnDiskMessage).
  kChangedOnDisk,
  /// The path now names another file than when it was loaded or last saved (a symbolic link
  /// swapped in or pointed elsewhere); nothing is written (AnotherFileMessage).
  kAnotherFile,
  /// The file may not be written (its permissions, another user's file); nothing is written and
  /// the message offers another name (ReadOnlyMessage).
  kReadOnly,
  /// Any other reason (a folder, a device, a failing disk, lines after the loaded ones that are
  /// not known); the message says why.
  kNotWritten,
};

/// What the user answered to an earlier attempt of the same save.
struct MotionSaveChoices {
  std::optional<TextEncoding> encoding;  ///< save in this encoding instead of the origin's
  bool overwriteChanges = false;         ///< write over what another program changed
};

/// Saves text (the motion box, UTF-8) at target: the box's lines and then origin's lines after
/// its loaded ones (ComposeMotionFile), in origin's encoding unless choices give another.
///
/// Saving back to origin's own path first makes sure the file is the one that was loaded or
/// last saved: the path must still lead to the same file (kAnotherFile otherwise), and the file
/// must hold what it held then (kChangedOnDisk otherwise, unless choices overwrite changes; a
/// file deleted since is written anew). A file that may not be written fails with kReadOnly.
/// The file is written under its lock and replaced as the settings writer replaces a file
/// (LockedFile::Write): its hard links, owner, group, mode and extended attributes stay.
///
/// Returns the origin of the saved file, which the next save starts from; on a failure nothing
/// was written. Never throws.
Result<MotionOrigin, MotionSaveFailure> SaveMotion(FileSystem& fileSystem,
                                                   const MotionOrigin& origin,
                                                   const std::string& target, std::string_view text,
                                                   const MotionSaveChoices& choices = {});

/// The message when the file named fileName (as shown) changed since it was loaded or saved.
std::string ChangedOnDiskMessage(const std::string& fileName);
/// The message when the path of the file named fileName now names another file.
std::string AnotherFileMessage(const std::string& fileName);
/// The message when the file named fileName may not be written; it asks whether to save under
/// another name.
std::string ReadOnlyMessage(const std::string& fileName);

/// The motion list after a save, and where the saved file stands in it.
struct SavedMotionListing {
  std::vector<MotionEntry> motions;
  int position = -1;  ///< -1 when the list does not hold the saved file
};

/// The motion list motions of the robot folder folder after a motion was saved at savedPath:
/// when savedPath lies directly in folder and its name is a motion file's (IsMotionFileName), its
/// entry joins the list at the place the intake would list it, unless the list holds it already.
/// Paths are compared as written once "." and ".." are resolved, so both must be absolute.
SavedMotionListing ListSavedMotion(std::vector<MotionEntry> motions, const std::string& folder,
                                   const std::string& savedPath);

/// The question when a motion holds a character that encoding cannot hold: it names the line,
/// the character and its code point, and asks whether to save as UTF-8 instead.
std::string UnencodableCharacterQuestion(const UnencodableCharacter& character,
                                         TextEncoding encoding);

}  // namespace kanbelogen
