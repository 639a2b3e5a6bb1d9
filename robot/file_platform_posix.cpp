// The machine's file calls on Linux, macOS and the other POSIX systems.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "robot/file_platform.h"

#if defined(__linux__) || defined(__APPLE__)
#include <sys/xattr.h>
// Defined for the two systems whose calls are wrapped below; elsewhere CopyExtendedAttributes
// copies nothing and returns true.
#define KANBELOGEN_HAS_XATTR 1
#endif

namespace kanbelogen::file_platform {
namespace {

FileInfo InfoOf(const struct stat& status) {
  FileInfo info;
  info.regular = S_ISREG(status.st_mode);
  info.folder = S_ISDIR(status.st_mode);
  info.size = static_cast<std::uint64_t>(status.st_size);
  info.linkCount = static_cast<std::uint64_t>(status.st_nlink);
  // Drops the file type and keeps the permissions with the set-user-id, set-group-id and sticky
  // bits: 0100644 becomes 0644.
  info.mode = static_cast<std::uint32_t>(status.st_mode & 07777);
  info.owner = static_cast<std::uint32_t>(status.st_uid);
  info.group = static_cast<std::uint32_t>(status.st_gid);
  // Inode numbers repeat between file systems, so it takes the device as well to identify a file.
  info.identity = {static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino)};
  return info;
}

// Non-blocking, so that a FIFO or a device put in the file's place never stalls the open.
Descriptor OpenCarefully(const std::filesystem::path& path, int access) {
  // O_CLOEXEC keeps the descriptor out of programs this process starts; an inherited copy would
  // hold a flock lock even after Close here.
  return ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

#ifdef KANBELOGEN_HAS_XATTR
#ifdef __APPLE__
ssize_t ListAttributes(Descriptor fd, char* names, std::size_t size) {
  return ::flistxattr(fd, names, size, 0);
}
ssize_t GetAttribute(Descriptor fd, const char* name, void* value, std::size_t size) {
  return ::fgetxattr(fd, name, value, size, 0, 0);
}
int SetAttribute(Descriptor fd, const char* name, const void* value, std::size_t size) {
  return ::fsetxattr(fd, name, value, size, 0, 0);
}
#else
ssize_t ListAttributes(Descriptor fd, char* names, std::size_t size) {
  return ::flistxattr(fd, names, size);
}
ssize_t GetAttribute(Descriptor fd, const char* name, void* value, std::size_t size) {
  return ::fgetxattr(fd, name, value, size);
}
int SetAttribute(Descriptor fd, const char* name, const void* value, std::size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}
#endif

bool IsUnsupported(int error) {
  // The two values are equal on Linux but differ on some systems, so both are tested.
  return error == ENOTSUP || error == EOPNOTSUPP;
}

// The attribute names of fd, each ended by NUL; std::nullopt when they cannot be read.
std::optional<std::vector<char>> AttributeNames(Descriptor fd) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = ListAttributes(fd, nullptr, 0);
    if (size < 0) {
      // A file system without attributes counts as an empty list, so that copying from it
      // succeeds.
      if (IsUnsupported(errno)) return std::vector<char>();
      return std::nullopt;
    }
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ListAttributes(fd, names.data(), names.size());
    if (got >= 0) {
      // The list may have shrunk since its size was asked; the unused tail must not be read as
      // names.
      names.resize(static_cast<std::size_t>(got));
      return names;
    }
    if (errno != ERANGE) return std::nullopt;  // the list grew in between: ask again
  }
  return std::nullopt;
}

// Asks for the size, then reads, and starts over on ERANGE when the value grew in between, up to
// eight times. Unlike in AttributeNames, every other error is a failure, also when the attribute
// was removed after it was listed.
std::optional<std::vector<char>> AttributeValue(Descriptor fd, const char* name) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = GetAttribute(fd, name, nullptr, 0);
    if (size < 0) return std::nullopt;
    std::vector<char> value(static_cast<std::size_t>(size));
    const ssize_t got = GetAttribute(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}
#endif

}  // namespace

Descriptor OpenForReading(const std::filesystem::path& path) {
  return OpenCarefully(path, O_RDONLY);
}

Descriptor OpenForEditing(const std::filesystem::path& path) {
  return OpenCarefully(path, O_RDWR);
}

Descriptor CreateExclusive(const std::filesystem::path& path) {
  // The umask cuts 0666, so with umask 022 the file starts as 0644; SetMode can set the exact bits
  // later.
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}

long long ReadSome(Descriptor fd, char* buffer, std::size_t size) {
  // A short count or an EINTR failure is passed on as it is; a caller that needs all the bytes has
  // to call again. The same holds for WriteSome.
  return ::read(fd, buffer, size);
}

long long WriteSome(Descriptor fd, const char* buffer, std::size_t size) {
  return ::write(fd, buffer, size);
}

bool SeekTo(Descriptor fd, std::uint64_t offset) {
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool Truncate(Descriptor fd, std::uint64_t size) {
  int result = 0;
  do {
    result = ::ftruncate(fd, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool Sync(Descriptor fd) {
  return ::fsync(fd) == 0;
}

bool Close(Descriptor fd) {
  // Not repeated on EINTR, unlike Truncate: Linux has released the descriptor by then, and a
  // second close could hit another file that got the same number.
  return ::close(fd) == 0;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Tells of the open file even after its name was renamed or replaced, while InspectPath tells of
// whatever the path names now. Different identities mean that the path no longer leads to fd.
std::optional<FileInfo> Inspect(Descriptor fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return InfoOf(status);
}

std::optional<FileInfo> InspectPath(const std::filesystem::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return InfoOf(status);
}

bool MayWrite(const std::filesystem::path& path, const FileInfo& info) {
  // The superuser passes every access test; a file without any write permission was made
  // read-only on purpose, and stays so for the superuser too.
  if ((info.mode & 0222) == 0) return false;
  // Covers what the mode bits alone cannot tell, such as whose file it is or a file system mounted
  // read-only.
  return ::access(path.c_str(), W_OK) == 0;
}

LockAttempt TryLockExclusive(Descriptor fd) {
  for (;;) {
    // A flock lock belongs to the open file, not to the process: a second open of the same file in
    // this process also gets kHeldByAnother.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockAttempt::kLocked;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK || errno == EAGAIN) return LockAttempt::kHeldByAnother;
    return LockAttempt::kFailed;
  }
}

bool SetMode(Descriptor fd, const FileInfo& original) {
  // fchmod ignores the umask. A change of owner can clear the set-user-id and set-group-id bits,
  // so a caller that wants them kept sets the owner first.
  return ::fchmod(fd, static_cast<mode_t>(original.mode)) == 0;
}

bool SetOwnerAndGroup(Descriptor fd, const FileInfo& original) {
  const FileInfo now = Inspect(fd).value_or(FileInfo{});
  // With nothing to change, fchown is left out, as it could be refused or clear mode bits.
  if (now.owner == original.owner && now.group == original.group) return true;
  return ::fchown(fd, static_cast<uid_t>(original.owner), static_cast<gid_t>(original.group)) == 0;
}

bool CopyExtendedAttributes([[maybe_unused]] Descriptor from, [[maybe_unused]] Descriptor to) {
#ifdef KANBELOGEN_HAS_XATTR
  const std::optional<std::vector<char>> names = AttributeNames(from);
  if (!names) return false;
  // Each step moves past one name and its NUL: for "user.a" and "user.bc", 15 bytes in all, at
  // goes from 0 to 7 to 15 and the loop ends.
  for (std::size_t at = 0; at < names->size();) {
    const char* name = names->data() + at;
    const std::size_t length = std::char_traits<char>::length(name);
    at += length + 1;
    if (length == 0) continue;
    const std::optional<std::vector<char>> value = AttributeValue(from, name);
    if (!value) return false;
    // The first failure ends the copy and leaves the attributes set so far on to, so false can
    // mean a partial copy.
    if (SetAttribute(to, name, value->data(), value->size()) != 0) return false;
  }
#endif
  return true;
}

bool ReserveSpace([[maybe_unused]] Descriptor fd, [[maybe_unused]] std::uint64_t size) {
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
  for (;;) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return true;
    if (errno == EINTR) continue;
    // Just these two errors say that room is lacking. Others, such as EOPNOTSUPP, mean that
    // nothing could be reserved and count as success; so does the EINVAL that a size of 0 gives.
    return errno != ENOSPC && errno != EDQUOT;
  }
#else
  return true;
#endif
}

bool CanRenameOverOpenFile() {
  // A POSIX rename replaces the name and leaves the old file to those who have it open. A lock on
  // that descriptor then guards a file the path no longer names.
  return true;
}

long ProcessId() {
  return static_cast<long>(::getpid());
}

}  // namespace kanbelogen::file_platform
