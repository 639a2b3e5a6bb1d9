#pragma once

// How the machine file system (robot/file_system.cpp) puts new content into a file: through a
// temporary file renamed over it, or by overwriting it in place. Paths here are the files to
// write themselves, symbolic links already followed.

#include <filesystem>
#include <optional>
#include <string_view>

#include "robot/file_error.h"
#include "robot/file_platform.h"
#include "robot/file_system.h"

namespace kanbelogen::file_replacement {

/// The path that writing to path writes: path itself, or for a symbolic link the file that its
/// chain of links names, whether that exists or not. std::nullopt for a loop of links.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path);

/// A fresh name beside target for a temporary file of a write to it:
/// "." + target's name + ".<process>-<counter>-<clock>-<attempt>.tmp".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, unsigned attempt);
/// True when name is one that TemporaryPathFor gives for a target named targetName.
bool IsTemporaryNameFor(std::u8string_view name, std::u8string_view targetName);
/// Removes the temporary files beside target, for target, that were last changed more than
/// kStaleTemporaryAge ago. Failures are ignored: a leftover is no reason to refuse a write.
void RemoveStaleTemporaries(const std::filesystem::path& target);

/// What the new file of a rename is given of the file it replaces.
struct Keeping {
  std::optional<file_platform::FileInfo> original;  ///< the file replaced; none for a new name
  /// Open on the file replaced; when set, its owner, group and extended attributes are kept
  /// too, not only its mode.
  file_platform::Descriptor attributesFrom = -1;
};

/// How a rename went.
struct RenameOutcome {
  FileResult<void> written;
  /// Nothing was changed because the new file could not be made like the old one: no file may
  /// be created beside it, or its owner, group or extended attributes cannot be given.
  bool cannotKeep = false;
};

/// Writes bytes to a temporary file beside target, flushes it to the disk and renames it over
/// target; the folder is then synced. On a failure the temporary file is removed and target is
/// left as it was. Refuses (InvalidPathError()) when target is, or has meanwhile become,
/// something other than a regular file. interruption is consulted before each step.
RenameOutcome ReplaceByRename(const std::filesystem::path& target, std::string_view bytes,
                              const Keeping& keeping, const ReplaceInterruption& interruption);

/// Overwrites the regular file open at fd with bytes, cuts it to their length when it was longer
/// and flushes it to the disk. Room for the new content is reserved first; when a later step
/// fails, the old content is written back, and the file cut to its old length if the write made
/// it longer: a write that needs no cut succeeds where the file cannot be cut, and one that fails
/// leaves exactly the old content.
FileResult<void> OverwriteInPlace(file_platform::Descriptor fd, std::string_view bytes,
                                  const ReplaceInterruption& interruption);

/// Writes all of bytes at fd's position.
FileResult<void> WriteAll(file_platform::Descriptor fd, std::string_view bytes);

}  // namespace kanbelogen::file_replacement
