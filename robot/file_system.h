#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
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

/// Which file a path names. Two paths with equal identities name the same file, whatever their
/// texts: a hard link, a symbolic link or "a/../b" does not hide it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// What lies at a path once symbolic links are followed.
struct PathStatus {
  EntryType type = EntryType::kOther;
  FileIdentity identity;
  /// False when the file may not be written: its permissions let no one write it (a file the
  /// user made read-only, which even the superuser leaves alone here), or the system refuses
  /// this process (another user's file, a read-only file system).
  bool writable = true;
};

/// The bytes read from a file. On a failure part way, bytes holds what was read before it.
struct FileBytes {
  std::string bytes;
  bool truncated = false;  ///< the file holds more than the maxBytes asked for
  std::optional<FileError> error;
  /// The file the bytes came from, once it was opened.
  std::optional<FileIdentity> identity;
};

/// A regular file held under an exclusive advisory lock for one read-modify-write. Every writer
/// that locks the file through this seam waits until the holder is done, so no edit is lost to
/// another one. The lock is released when the object is destroyed.
class LockedFile {
 public:
  virtual ~LockedFile() = default;
  /// Reads at most maxBytes bytes from the start of the file, as it is under the lock.
  virtual FileBytes Read(std::size_t maxBytes) = 0;
  /// Makes bytes the whole content of the file. The file keeps its names (every hard link, and
  /// the symbolic link it was reached through), its mode, and where the writer may set them its
  /// owner, group and extended attributes. On a failure the file holds its old content.
  virtual FileResult<void> Write(std::string_view bytes) = 0;
};

/// What to do when the file to lock does not exist.
enum class WhenMissing {
  kFail,   ///< report the file as not found
  kCreate  ///< create it empty; it is removed again when it is released without a Write
};

/// A file locked for editing, or why it could not be.
using FileLocking = FileResult<std::unique_ptr<LockedFile>>;

/// The file-system seam of the robot subsystem. Paths are UTF-8 texts. Tests replace it with a
/// fake that injects failures; the real one is RealFileSystem(). The reading operations
/// (IsFolder, IsRegularFile, ListFolder, ReadFile, Status) may be called from several threads at
/// once: check reads the motion files of a large folder in parallel.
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
  /// What path names, symbolic links followed; std::nullopt when nothing is there (a missing
  /// path, a symbolic link whose target does not exist, a loop of links, an empty path).
  virtual std::optional<PathStatus> Status(const std::string& path) = 0;
  /// The path of the file that writing to path writes, "." and ".." resolved: path itself, or for
  /// a symbolic link the file its chain of links names, whether that exists or not.
  /// std::nullopt for a loop of links.
  virtual std::optional<std::string> WriteTarget(const std::string& path) = 0;
  /// Replaces the file at path with bytes so that it always holds either the old or the new
  /// content: writes a temporary file in the same folder, flushes it and renames it over path.
  /// Only a regular file or a new name is written: a folder, FIFO, socket or device is refused
  /// (InvalidPathError()) and left alone.
  virtual FileResult<void> ReplaceFile(const std::string& path, std::string_view bytes) = 0;
  /// Opens the regular file at path and locks it for one read-modify-write (see LockedFile).
  /// Waits for another writer's lock at most a few seconds, then fails with
  /// PermissionDeniedError(). A folder, FIFO, socket or device is refused (InvalidPathError()).
  virtual FileLocking LockFile(const std::string& path, WhenMissing whenMissing) = 0;

  // Folders the program makes for what it writes (a sketch's folder, a build's folder). A file
  // system that only stands in for reads may leave these to their defaults, which refuse
  // (PermissionDeniedError()).

  /// Makes the folder at path and every missing folder above it; success when a folder is there
  /// already. Something else in the way is refused (InvalidPathError()).
  virtual FileResult<void> CreateFolder(const std::string& path);
  /// Makes a new, empty folder in the system's folder for temporary files, named prefix followed
  /// by random letters and digits, that only this user may enter (mode 0700 where the system has
  /// modes), and gives its path. Never takes a folder or link that is there already.
  virtual FileResult<std::string> CreateTemporaryFolder(std::string_view prefix);
  /// Removes the folder at path with everything in it; symbolic links in it are removed, never
  /// followed. Success when nothing is there.
  virtual FileResult<void> RemoveFolder(const std::string& path);
};

/// The file system of the machine, through the C++ standard library and the system's calls.
/// Names that are not UTF-8 are shown decoded as Shift-JIS (ShownName), and their paths keep
/// their bytes.
///
/// Writing follows symbolic links: the file the link names is written (created, when the link
/// is dangling) and the link stays. ReplaceFile gives the new file the old one's mode. Both
/// ReplaceFile and LockedFile::Write first remove the temporary files of earlier writes to the
/// same name that were left behind more than kStaleTemporaryAge ago (by a writer that was
/// killed); a temporary file is named "." + name + ".<numbers>.tmp", which no folder scan takes
/// for a robot file.
///
/// LockedFile::Write replaces the file through a temporary file and a rename when the new file
/// can be given everything the old one had (owner, group, mode, extended attributes); otherwise,
/// and for a file with several hard links, it overwrites the file in place under the lock once
/// the room for the new content is reserved, putting the old content back if the write fails.
/// The lock is flock() on POSIX systems and LockFileEx() on Windows.
FileSystem& RealFileSystem();

/// Temporary files of a write older than this are taken for leftovers of a killed writer.
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};

/// The steps of the machine's ReplaceFile, in their order, and the cut of a write in place.
enum class ReplaceStep {
  kCreateTemporary,   ///< create the temporary file beside the target
  kWriteContent,      ///< write the content (consulted when half of it is written)
  kFlushToDisk,       ///< flush the temporary file to the disk
  kCloseTemporary,    ///< close the temporary file
  kRenameOverTarget,  ///< rename the temporary file over the target
  kCutToSize          ///< cut a file written in place to its length (only where it must shrink)
};

/// Consulted before each step of ReplaceFile and LockedFile::Write; a failure it returns stops
/// the replacement as if that step had failed (the temporary file is removed and the target left
/// as it was). A write in place consults kWriteContent, kCutToSize and kFlushToDisk, and
/// kCutToSize again when it puts the old content back.
using ReplaceInterruption = std::function<FileResult<void>(ReplaceStep step)>;

/// A machine file system whose writes consult interruption, so that tests can break off a
/// write at any step.
std::unique_ptr<FileSystem> MakeRealFileSystem(ReplaceInterruption interruption);

}  // namespace kanbelogen
