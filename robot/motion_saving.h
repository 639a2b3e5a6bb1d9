#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robot/code_page.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"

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
  std::optional<UnencodableCharacter> unencodable;
};

/// The bytes of a motion file whose loaded lines are replaced by text (the motion box, UTF-8):
/// text in encoding, every line ended by CR LF, followed by the lines of source (the file's
/// bytes before saving; empty for a new file) after the first 256, which loading left out. Those
/// are kept byte for byte when encoding is the file's own (MotionFileEncoding: Shift-JIS, or
/// UTF-8 with or without a byte-order mark), and otherwise turned from the file's encoding into
/// encoding. When the result would hold a character that encoding cannot, nothing is composed
/// and the first such character is named.
ComposedMotionFile ComposeMotionFile(std::string_view text, std::string_view source,
                                     TextEncoding encoding);

/// At most this many bytes of a motion file are read when it is saved over: the whole file, for
/// its lines after the loaded ones.
inline constexpr std::size_t kSavedMotionByteLimit = std::size_t{64} << 20;

/// What saving a motion gave. When unencodable or failure is set, nothing was written.
struct MotionSaving {
  /// The encoding the file was written in, or the one that cannot hold unencodable.
  TextEncoding encoding = TextEncoding::kShiftJis;
  std::optional<UnencodableCharacter> unencodable;
  /// Why the file could not be written, as a message for the user.
  std::optional<std::string> failure;
  bool Saved() const { return !unencodable && !failure; }
};

/// Saves text (the motion box, UTF-8) as the motion file at target through WriteOutputFile, as
/// ComposeMotionFile composes it. source is the file the text was loaded from (empty for none;
/// it may be target): its bytes, read whole, give the lines after its loaded ones and, unless
/// encoding is given, the encoding (MotionFileEncoding). sourceEncoding stands in when there is
/// no source file any more. A source that cannot be read whole fails, and so does a text with a
/// character the encoding cannot hold. Never throws.
MotionSaving SaveMotionFile(FileSystem& fileSystem, const std::string& source,
                            const std::string& target, std::string_view text,
                            TextEncoding sourceEncoding,
                            std::optional<TextEncoding> encoding = std::nullopt);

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
