#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robot/file_error.h"

namespace kanbelogen {

/// What a folder entry is, after following symbolic links.
enum class EntryType { kRegularFile, kFolder, kOther };

/// One entry that lies directly in a folder.
struct FolderEntry {
  std::string name;  ///< file name with extension, UTF-8 for display
  std::string path;  ///< full path, usable with the other operations
  EntryType type = EntryType::kOther;
};

/// The entries of a folder, or why they could not be listed.
struct FolderListing {
  std::vector<FolderEntry> entries;  ///< in the order the platform gives; callers sort
  std::optional<FileError> error;
};

/// The bytes read from a file. On a failure part way, bytes holds what was read before it.
struct FileBytes {
  std::string bytes;
  bool truncated = false;  ///< the file holds more than the maxBytes asked for
  std::optional<FileError> error;
};

/// The file-system seam of the robot subsystem. Paths are UTF-8 texts. Tests replace it with a
/// fake that injects failures; the real one is RealFileSystem().
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// True when path names a folder (a symbolic link to one counts).
  virtual bool IsFolder(const std::string& path) = 0;
  /// True when path names a regular file (a symbolic link to one counts); false for an empty
  /// path, a folder, a missing path, a FIFO, a device or a socket.
  virtual bool IsRegularFile(const std::string& path) = 0;
  /// Lists the entries directly in the folder at path (no subfolders are walked).
  virtual FolderListing ListFolder(const std::string& path) = 0;
  /// Reads at most maxBytes bytes from the start of the regular file at path. Never blocks on
  /// a FIFO or device.
  virtual FileBytes ReadFile(const std::string& path, std::size_t maxBytes) = 0;
  /// Replaces the file at path with bytes so that it always holds either the old or the new
  /// content: writes a temporary file in the same folder, flushes it and renames it over path.
  virtual std::optional<FileError> ReplaceFile(const std::string& path, std::string_view bytes) = 0;
};

/// The file system of the machine, through the C++ standard library.
/// Its ReplaceFile writes through a symbolic link to the file the link names, and the new file
/// keeps the old one's permissions. Names that are not UTF-8 are shown decoded as Shift-JIS.
FileSystem& RealFileSystem();

/// The steps of the machine's ReplaceFile, in their order.
enum class ReplaceStep {
  kCreateTemporary,  ///< create the temporary file beside the target
  kWriteContent,     ///< write the content (consulted when half of it is written)
  kFlushToDisk,      ///< flush the temporary file to the disk
  kCloseTemporary,   ///< close the temporary file
  kRenameOverTarget  ///< rename the temporary file over the target
};

/// Consulted before each step of ReplaceFile; an error it returns stops the replacement as if
/// that step had failed (the temporary file is removed and the target left as it was).
using ReplaceInterruption = std::function<std::optional<FileError>(ReplaceStep step)>;

/// A machine file system whose ReplaceFile consults interruption, so that tests can break off a
/// write at any step.
std::unique_ptr<FileSystem> MakeRealFileSystem(ReplaceInterruption interruption);

}  // namespace kanbelogen
