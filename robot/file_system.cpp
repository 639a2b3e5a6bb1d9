#include "robot/file_system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "robot/code_page.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = 64 * 1024;

fs::path ToPath(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string FromPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

FileError FileErrorFromErrorCode(const std::error_code& code) {
  const std::error_condition condition = code.default_error_condition();
  if (condition.category() == std::generic_category()) return FileErrorFromErrno(condition.value());
  return DeviceIoError();
}

bool FolderExists(const fs::path& path) {
  std::error_code code;
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  return fs::is_directory(folder, code);
}

// A missing file is 53 while its folder exists, and 76 when the folder itself is missing.
FileError MissingPathError(const fs::path& path) {
  return FolderExists(path) ? FileNotFoundError() : PathNotFoundError();
}

FileError OpenError(int errorNumber, const fs::path& path) {
  if (errorNumber == ENOENT) return MissingPathError(path);
  return FileErrorFromErrno(errorNumber);
}

EntryType TypeOf(const fs::file_status& status) {
  if (fs::is_regular_file(status)) return EntryType::kRegularFile;
  if (fs::is_directory(status)) return EntryType::kFolder;
  return EntryType::kOther;
}

// File names that are not UTF-8 come from Japanese archives and tools: show them as Shift-JIS.
std::string DisplayName(const std::string& rawName) {
  if (IsValidUtf8(rawName)) return rawName;
  return DecodeBytes(rawName, TextEncoding::kShiftJis);
}

#ifdef _WIN32
int OpenReadOnly(const fs::path& path) {
  int fd = -1;
  _wsopen_s(&fd, path.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0);
  return fd;
}
int CreateExclusive(const fs::path& path) {
  int fd = -1;
  _wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
            _S_IREAD | _S_IWRITE);
  return fd;
}
// The size of the regular file open at fd; std::nullopt for any other kind of file.
std::optional<std::uintmax_t> RegularFileSize(int fd) {
  struct _stat64 info;
  if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return static_cast<std::uintmax_t>(info.st_size);
}
long long ReadSome(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}
long long WriteSome(int fd, const char* buffer, std::size_t size) {
  return _write(fd, buffer, static_cast<unsigned>(size));
}
int SyncDescriptor(int fd) {
  return _commit(fd);
}
int CloseDescriptor(int fd) {
  return _close(fd);
}
void CopyPermissions(int, const fs::path&) {}
void SyncFolder(const fs::path&) {}
long ProcessId() {
  return _getpid();
}
#else
int OpenReadOnly(const fs::path& path) {
  // Non-blocking, so that a FIFO or a device put in the file's place never stalls the open.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}
int CreateExclusive(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
// The size of the regular file open at fd; std::nullopt for any other kind of file.
std::optional<std::uintmax_t> RegularFileSize(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uintmax_t>(info.st_size);
}
long long ReadSome(int fd, char* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}
long long WriteSome(int fd, const char* buffer, std::size_t size) {
  return ::write(fd, buffer, size);
}
int SyncDescriptor(int fd) {
  return ::fsync(fd);
}
int CloseDescriptor(int fd) {
  return ::close(fd);
}
// The new file keeps the mode of the one it replaces.
void CopyPermissions(int fd, const fs::path& original) {
  struct stat info;
  if (::stat(original.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    ::fchmod(fd, info.st_mode & 07777);
  }
}
// Makes the rename itself durable; a folder that cannot be synced is no failure of the write.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
long ProcessId() {
  return static_cast<long>(::getpid());
}
#endif

// Reads from fd until maxBytes are held or the file ends; a failure leaves what was read.
FileBytes ReadDescriptor(int fd, std::size_t maxBytes, std::uintmax_t sizeHint) {
  FileBytes result;
  // The size is a hint only: the file may grow or shrink while it is read.
  result.bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(sizeHint, maxBytes)));
  std::string chunk(kChunkBytes, '\0');
  while (result.bytes.size() < maxBytes) {
    const std::size_t wanted = std::min(kChunkBytes, maxBytes - result.bytes.size());
    const long long count = ReadSome(fd, chunk.data(), wanted);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.error = FileErrorFromErrno(errno);
      return result;
    }
    if (count == 0) return result;
    result.bytes.append(chunk.data(), static_cast<std::size_t>(count));
  }
  char probe = 0;
  long long count = 0;
  do {
    count = ReadSome(fd, &probe, 1);
  } while (count < 0 && errno == EINTR);
  result.truncated = count > 0;
  return result;
}

std::optional<FileError> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long long count = WriteSome(fd, bytes.data(), std::min(bytes.size(), kChunkBytes));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return FileErrorFromErrno(errno);
    if (count == 0) return DiskFullError();
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return std::nullopt;
}

// The file a write must replace: the target of a symbolic link, so that the link survives.
fs::path WriteTarget(const fs::path& path) {
  std::error_code code;
  if (!fs::is_symlink(fs::symlink_status(path, code))) return path;
  const fs::path resolved = fs::weakly_canonical(path, code);
  return code ? path : resolved;
}

// A name beside target that no folder scan mistakes for a robot file (it ends in ".tmp").
fs::path TemporaryPathFor(const fs::path& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::u8string name = target.filename().u8string();
  std::string suffix = "." + std::to_string(ProcessId()) + "-" + std::to_string(counter++) + "-" +
                       std::to_string(ticks % 1000000) + "-" + std::to_string(attempt) + ".tmp";
  std::u8string temporary = u8"." + name + std::u8string(suffix.begin(), suffix.end());
  return target.parent_path() / temporary;
}

class MachineFileSystem final : public FileSystem {
 public:
  explicit MachineFileSystem(ReplaceInterruption interruption)
      : interruption_(std::move(interruption)) {}

  bool IsFolder(const std::string& path) override {
    if (path.empty()) return false;
    try {
      std::error_code code;
      return fs::is_directory(ToPath(path), code);
    } catch (...) {
      return false;
    }
  }

  bool IsRegularFile(const std::string& path) override {
    if (path.empty()) return false;
    try {
      std::error_code code;
      return fs::is_regular_file(ToPath(path), code);
    } catch (...) {
      return false;
    }
  }

  FolderListing ListFolder(const std::string& path) override {
    FolderListing listing;
    try {
      ListInto(ToPath(path), listing);
    } catch (...) {
      listing.error = DeviceIoError();
    }
    return listing;
  }

  FileBytes ReadFile(const std::string& path, std::size_t maxBytes) override {
    try {
      return Read(ToPath(path), maxBytes);
    } catch (...) {
      FileBytes failed;
      failed.error = DeviceIoError();
      return failed;
    }
  }

  std::optional<FileError> ReplaceFile(const std::string& path, std::string_view bytes) override {
    if (path.empty()) return PathNotFoundError();
    try {
      return Replace(WriteTarget(ToPath(path)), bytes);
    } catch (...) {
      return DeviceIoError();
    }
  }

 private:
  static void ListInto(const fs::path& folder, FolderListing& listing) {
    std::error_code code;
    if (folder.empty() || !fs::is_directory(folder, code)) {
      listing.error = PathNotFoundError();
      return;
    }
    fs::directory_iterator entry(folder, code);
    for (; !code && entry != fs::directory_iterator(); entry.increment(code)) {
      std::error_code statusCode;
      const std::string rawName = FromPath(entry->path().filename());
      listing.entries.push_back(
          {DisplayName(rawName), FromPath(entry->path()), TypeOf(entry->status(statusCode))});
    }
    if (code) listing.error = FileErrorFromErrorCode(code);
  }

  static FileBytes Read(const fs::path& path, std::size_t maxBytes) {
    FileBytes result;
    if (path.empty()) {
      result.error = FileNotFoundError();
      return result;
    }
    const int fd = OpenReadOnly(path);
    if (fd < 0) {
      result.error = OpenError(errno, path);
      return result;
    }
    const std::optional<std::uintmax_t> size = RegularFileSize(fd);
    if (!size) {
      CloseDescriptor(fd);
      result.error = InvalidPathError();
      return result;
    }
    result = ReadDescriptor(fd, maxBytes, *size);
    CloseDescriptor(fd);
    return result;
  }

  std::optional<FileError> Interrupted(ReplaceStep step) const {
    if (!interruption_) return std::nullopt;
    return interruption_(step);
  }

  std::optional<FileError> Replace(const fs::path& target, std::string_view bytes) const {
    // Only a regular file is replaced: never a folder, a FIFO or a device node.
    std::error_code code;
    const fs::file_status status = fs::status(target, code);
    const bool other = fs::exists(status) && !fs::is_regular_file(status);
    if (!target.has_filename() || other) return InvalidPathError();
    if (auto error = Interrupted(ReplaceStep::kCreateTemporary)) return error;
    fs::path temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 16; ++attempt) {
      temporary = TemporaryPathFor(target, attempt);
      fd = CreateExclusive(temporary);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno == ENOENT ? PathNotFoundError() : FileErrorFromErrno(errno);
    CopyPermissions(fd, target);

    std::optional<FileError> error = WriteInSteps(fd, bytes);
    if (!error) error = Interrupted(ReplaceStep::kFlushToDisk);
    if (!error && SyncDescriptor(fd) != 0) error = FileErrorFromErrno(errno);
    if (!error) error = Interrupted(ReplaceStep::kCloseTemporary);
    const int closed = CloseDescriptor(fd);
    if (!error && closed != 0) error = FileErrorFromErrno(errno);
    if (!error) error = Interrupted(ReplaceStep::kRenameOverTarget);
    if (!error) error = RenameOver(temporary, target);
    if (error) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return error;
    }
    SyncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
    return std::nullopt;
  }

  std::optional<FileError> WriteInSteps(int fd, std::string_view bytes) const {
    const std::size_t half = bytes.size() / 2;
    if (auto error = WriteAll(fd, bytes.substr(0, half))) return error;
    if (auto error = Interrupted(ReplaceStep::kWriteContent)) return error;
    return WriteAll(fd, bytes.substr(half));
  }

  static std::optional<FileError> RenameOver(const fs::path& temporary, const fs::path& target) {
    std::error_code code;
    fs::rename(temporary, target, code);
    if (code) return FileErrorFromErrorCode(code);
    return std::nullopt;
  }

  ReplaceInterruption interruption_;
};

}  // namespace

FileSystem& RealFileSystem() {
  static MachineFileSystem machine{ReplaceInterruption()};
  return machine;
}

std::unique_ptr<FileSystem> MakeRealFileSystem(ReplaceInterruption interruption) {
  return std::make_unique<MachineFileSystem>(std::move(interruption));
}

}  // namespace kanbelogen
