#pragma once

// The operating system's file calls that the machine file system (robot/file_system.cpp) is
// built from. Each platform has its own implementation: file_platform_posix.cpp and
// file_platform_windows.cpp. Failing calls leave their reason in errno, as the C library does.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "robot/file_system.h"

namespace kanbelogen::file_platform {

/// An open file; negative for none.
using Descriptor = int;

/// What the system knows of an open file or of the file a path names.
struct FileInfo {
  bool regular = false;  ///< a regular file (no folder, FIFO, socket or device)
  bool folder = false;
  std::uint64_t size = 0;
  std::uint64_t linkCount = 1;  ///< the names (hard links) the file has
  std::uint32_t mode = 0;       ///< permission bits, where the platform has them
  std::uint32_t owner = 0;      ///< user id, where the platform has one
  std::uint32_t group = 0;      ///< group id, where the platform has one
  FileIdentity identity;
};

/// Opens path for reading without blocking on a FIFO or device and without making it the
/// controlling terminal.
Descriptor OpenForReading(const std::filesystem::path& path);
/// Opens path for reading and writing, with the same care.
Descriptor OpenForEditing(const std::filesystem::path& path);
/// Creates a new file at path for reading and writing; fails (EEXIST) when anything, a dangling
/// symbolic link included, is there.
Descriptor CreateExclusive(const std::filesystem::path& path);

/// Reads up to size bytes at the descriptor's position; the count, 0 at the end, -1 on failure.
long long ReadSome(Descriptor fd, char* buffer, std::size_t size);
/// Writes up to size bytes at the descriptor's position; the count or -1.
long long WriteSome(Descriptor fd, const char* buffer, std::size_t size);
/// Moves the descriptor's position to offset from the start; false on failure.
bool SeekTo(Descriptor fd, std::uint64_t offset);
/// Cuts or extends the file to size bytes; false on failure.
bool Truncate(Descriptor fd, std::uint64_t size);
/// Flushes the file's content and size to the disk; false on failure.
bool Sync(Descriptor fd);
/// Closes the descriptor, releasing its lock; false when the close reports a failure.
bool Close(Descriptor fd);
/// Makes a rename in folder durable; a folder that cannot be synced is no failure.
void SyncFolder(const std::filesystem::path& folder);

/// What the system knows of the open file fd; std::nullopt when it cannot tell.
std::optional<FileInfo> Inspect(Descriptor fd);
/// What the system knows of the file path names, symbolic links followed; std::nullopt when
/// nothing is there.
std::optional<FileInfo> InspectPath(const std::filesystem::path& path);

/// True when the file at path, of which info tells, may be written by this process: its
/// permissions let someone write it (the read-only attribute on Windows is not set), and the
/// system lets this process write it.
bool MayWrite(const std::filesystem::path& path, const FileInfo& info);

/// The outcome of one attempt to lock a file.
enum class LockAttempt { kLocked, kHeldByAnother, kFailed };
/// Tries once to take an exclusive advisory lock on the open file fd, without waiting. The lock
/// is released when fd is closed. Other writers that lock the same file wait; readers do not.
LockAttempt TryLockExclusive(Descriptor fd);

/// Gives fd the permission bits of original (where the platform has them); false on failure.
bool SetMode(Descriptor fd, const FileInfo& original);
/// Gives fd the owner and group of original; false when the platform has owners and they
/// cannot be set (only the superuser may give a file away).
bool SetOwnerAndGroup(Descriptor fd, const FileInfo& original);
/// Copies every extended attribute of from (access control lists among them) to to; false when
/// one cannot be read or set. True where the platform has no extended attributes.
bool CopyExtendedAttributes(Descriptor from, Descriptor to);
/// Reserves disk room for size bytes of fd without changing its size or content, so that an
/// overwrite in place cannot run out of room half way. False only when the disk is known to
/// lack the room; file systems that cannot reserve count as success.
bool ReserveSpace(Descriptor fd, std::uint64_t size);

/// True where a file can be renamed over while another descriptor holds it open and locked.
bool CanRenameOverOpenFile();

/// The running process's id, for names of temporary files.
long ProcessId();

}  // namespace kanbelogen::file_platform
