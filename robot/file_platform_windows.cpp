// The machine's file calls on Windows, through the C runtime's descriptors and, where it has no
// call of its own (identity, links, locks), the handle behind a descriptor.

#include <fcntl.h>
#include <io.h>
#include <process.h>

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>

#include "robot/file_platform.h"

namespace kanbelogen::file_platform {
namespace {

// The lock covers one byte far beyond any settings file's end: Windows locks are mandatory, and
// a lock on the content would make the readers' reads fail while a writer holds it.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

HANDLE HandleOf(Descriptor fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// A name longer than any Windows file system holds.
constexpr std::size_t kMaxNameLength = 255;

// Why nothing can be found at path, as POSIX systems tell it: a name too long (ENAMETOOLONG),
// something other than a folder on the way (ENOTDIR), or simply nothing there (ENOENT). Windows
// says "not found" for all three.
int MissingErrno(const std::filesystem::path& path) {
  for (const std::filesystem::path& part : path.relative_path()) {
    if (part.native().size() > kMaxNameLength) return ENAMETOOLONG;
  }
  for (std::filesystem::path folder = path.parent_path();
       !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ENOENT : ENOTDIR;
  }
  return ENOENT;
}

// The C library's errno for the system's error code of a failed CreateFileW on path.
int ErrnoOf(DWORD error, const std::filesystem::path& path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
      return MissingErrno(path);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED: {
      // A folder cannot be opened as a file.
      const DWORD attributes = GetFileAttributesW(path.c_str());
      const bool folder =
          attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      return folder ? EISDIR : EACCES;
    }
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// Opens path as a C runtime descriptor. Other programs may read, write, rename and delete the
// file while it is open, as on POSIX systems: a file that a lock created and nothing wrote is
// deleted again while its lock is held.
Descriptor OpenWith(const std::filesystem::path& path, DWORD access, DWORD disposition,
                    int descriptorFlags) {
  const HANDLE handle =
      CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError(), path);
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), descriptorFlags);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

// What the handle's file is. A console, pipe or device is no regular file and has no identity a
// file can share.
std::optional<FileInfo> InfoOf(HANDLE handle) {
  FileInfo info;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) != FILE_TYPE_DISK) return info;
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  info.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.regular = !info.folder && (information.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
  info.size =
      (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  info.linkCount = information.nNumberOfLinks;
  info.identity = {
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  return info;
}

}  // namespace

Descriptor OpenForReading(const std::filesystem::path& path) {
  return OpenWith(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY | _O_BINARY);
}

Descriptor OpenForEditing(const std::filesystem::path& path) {
  return OpenWith(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR | _O_BINARY);
}

Descriptor CreateExclusive(const std::filesystem::path& path) {
  return OpenWith(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, _O_RDWR | _O_BINARY);
}

long long ReadSome(Descriptor fd, char* buffer, std::size_t size) {
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return _read(fd, buffer, chunk);
}

long long WriteSome(Descriptor fd, const char* buffer, std::size_t size) {
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return _write(fd, buffer, chunk);
}

bool SeekTo(Descriptor fd, std::uint64_t offset) {
  return _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

bool Truncate(Descriptor fd, std::uint64_t size) {
  return _chsize_s(fd, static_cast<__int64>(size)) == 0;
}

bool Sync(Descriptor fd) {
  return _commit(fd) == 0;
}

bool Close(Descriptor fd) {
  return _close(fd) == 0;
}

void SyncFolder(const std::filesystem::path&) {}

std::optional<FileInfo> Inspect(Descriptor fd) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  return InfoOf(handle);
}

std::optional<FileInfo> InspectPath(const std::filesystem::path& path) {
  // FILE_FLAG_BACKUP_SEMANTICS opens folders too; no access is asked, so no file is locked out.
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError(), path);
    return std::nullopt;
  }
  const std::optional<FileInfo> info = InfoOf(handle);
  CloseHandle(handle);
  return info;
}

bool MayWrite(const std::filesystem::path& path, const FileInfo&) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

LockAttempt TryLockExclusive(Descriptor fd) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return LockAttempt::kFailed;
  OVERLAPPED where = {};
  where.Offset = 0;
  where.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
    return LockAttempt::kLocked;
  }
  if (GetLastError() == ERROR_LOCK_VIOLATION) return LockAttempt::kHeldByAnother;
  errno = EIO;
  return LockAttempt::kFailed;
}

bool SetMode(Descriptor, const FileInfo&) {
  return true;
}

bool SetOwnerAndGroup(Descriptor, const FileInfo&) {
  return true;
}

bool CopyExtendedAttributes(Descriptor, Descriptor) {
  return true;
}

bool ReserveSpace(Descriptor, std::uint64_t) {
  return true;
}

// Windows renames over an open file only when every handle on it shares deletion, which other
// programs' handles need not do: the writer overwrites the locked file in place instead.
bool CanRenameOverOpenFile() {
  return false;
}

long ProcessId() {
  return _getpid();
}

}  // namespace kanbelogen::file_platform
