#include "robot/file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "robot/file_path.h"
#include "robot/file_platform.h"
#include "robot/file_replacement.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;
namespace platform = file_platform;
using platform::Descriptor;

constexpr std::size_t kChunkBytes = 64 * 1024;
// How long a writer waits for another writer's lock. Edits of a settings file take
// milliseconds; a lock held for longer belongs to a process that hangs.
constexpr std::chrono::seconds kLockWait{10};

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

// What a listed entry is, links followed. The listing itself says what most entries are; only a
// link, or an entry of a file system that does not say, costs a look at the file (a stat through
// its full path, which for a folder of 40,000 files took most of its listing's time).
EntryType TypeOf(const fs::directory_entry& entry) {
  std::error_code ignored;
  if (entry.is_regular_file(ignored)) return EntryType::kRegularFile;
  if (entry.is_directory(ignored)) return EntryType::kFolder;
  return EntryType::kOther;
}

EntryType TypeOf(const platform::FileInfo& info) {
  if (info.regular) return EntryType::kRegularFile;
  if (info.folder) return EntryType::kFolder;
  return EntryType::kOther;
}

// One read of at most size bytes, repeated when a signal interrupts it; the count, or -1.
long long ReadOnce(Descriptor fd, char* buffer, std::size_t size) {
  long long count = 0;
  do {
    count = platform::ReadSome(fd, buffer, size);
  } while (count < 0 && errno == EINTR);
  return count;
}

// Reads from fd until maxBytes are held or the file ends; a failure leaves what was read. The
// bytes go straight into the result, which starts out the size the file had. A file read to that
// size is taken as read whole, in one read: a file that grows meanwhile is read as it was when
// its size was taken. A size of 0 (an empty file, or one whose size the system does not give,
// such as those of /proc) ends nothing: the room grows while the file holds more.
FileBytes ReadDescriptor(Descriptor fd, std::size_t maxBytes, std::uintmax_t size) {
  FileBytes result;
  std::string& bytes = result.bytes;
  const auto sizeRead = static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes));
  bytes.resize(sizeRead);
  std::size_t held = 0;
  for (;;) {
    if (held == bytes.size()) {
      if (held > 0 && held == sizeRead) {
        result.truncated = size > maxBytes;
        break;
      }
      // The room is full: one more byte tells the file's end from more to come.
      char next = 0;
      const long long count = ReadOnce(fd, &next, 1);
      if (count < 0) result.error = FileErrorFromErrno(errno);
      if (count <= 0) break;
      if (held == maxBytes) {
        result.truncated = true;
        break;
      }
      bytes.resize(std::min(maxBytes, std::max(held + kChunkBytes, 2 * held)));
      bytes[held++] = next;
      continue;
    }
    const long long count = ReadOnce(fd, bytes.data() + held, bytes.size() - held);
    if (count < 0) result.error = FileErrorFromErrno(errno);
    if (count <= 0) break;
    held += static_cast<std::size_t>(count);
  }
  bytes.resize(held);
  return result;
}

// Reads the regular file open at fd from where it stands (its start after opening).
FileBytes ReadOpenFile(Descriptor fd, std::size_t maxBytes) {
  const std::optional<platform::FileInfo> info = platform::Inspect(fd);
  FileBytes result;
  if (!info || !info->regular) {
    result.error = InvalidPathError();
    return result;
  }
  result = ReadDescriptor(fd, maxBytes, info->size);
  result.identity = info->identity;
  return result;
}

// The file that writing to path writes (see file_replacement::FollowLinks), or the failure for
// a loop of links.
FileResult<fs::path> TargetOfWrite(const fs::path& path) {
  std::optional<fs::path> target = file_replacement::FollowLinks(path);
  if (!target) return FileErrorFromErrno(ELOOP);
  return std::move(*target);
}

// A locked file of the machine. Write renames a new file over it or overwrites it in place; in
// both cases the lock is held to the end.
class MachineLockedFile final : public LockedFile {
 public:
  MachineLockedFile(Descriptor fd, fs::path target, bool created,
                    const ReplaceInterruption& interruption)
      : fd_(fd), target_(std::move(target)), created_(created), interruption_(interruption) {}
  MachineLockedFile(const MachineLockedFile&) = delete;
  MachineLockedFile& operator=(const MachineLockedFile&) = delete;

  ~MachineLockedFile() override {
    if (created_ && !written_) RemoveUnwrittenFile();
    platform::Close(fd_);
  }

  FileBytes Read(std::size_t maxBytes) override {
    if (written_) {
      FileBytes refused;
      refused.error = InvalidArgumentError();
      return refused;
    }
    // A locked file may be read more than once.
    if (!platform::SeekTo(fd_, 0)) {
      FileBytes failed;
      failed.error = FileErrorFromErrno(errno);
      return failed;
    }
    return ReadOpenFile(fd_, maxBytes);
  }

  FileResult<void> Write(std::string_view bytes) override {
    if (written_) return InvalidArgumentError();
    FileResult<void> written;
    try {
      written = WriteOnce(bytes);
    } catch (...) {
      written = DeviceIoError();
    }
    if (written) written_ = true;
    return written;
  }

 private:
  FileResult<void> WriteOnce(std::string_view bytes) {
    file_replacement::RemoveStaleTemporaries(target_);
    const std::optional<platform::FileInfo> info = platform::Inspect(fd_);
    if (!info) return FileErrorFromErrno(errno);
    // A rename would give the file's other names the old content and leave them behind.
    if (!platform::CanRenameOverOpenFile() || info->linkCount > 1) return InPlace(bytes);
    const file_replacement::RenameOutcome renamed =
        file_replacement::ReplaceByRename(target_, bytes, {info, fd_}, interruption_);
    if (renamed.cannotKeep) return InPlace(bytes);
    return renamed.written;
  }

  FileResult<void> InPlace(std::string_view bytes) {
    return file_replacement::OverwriteInPlace(fd_, bytes, interruption_);
  }

  // A file the lock created for a write that never came goes again, if it is still the one
  // created; writers waiting for it find it gone and start over.
  void RemoveUnwrittenFile() {
    const std::optional<platform::FileInfo> mine = platform::Inspect(fd_);
    const std::optional<platform::FileInfo> there = platform::InspectPath(target_);
    if (!mine || !there || mine->identity != there->identity || there->size != 0) return;
    std::error_code ignored;
    fs::remove(target_, ignored);
  }

  Descriptor fd_;
  fs::path target_;
  bool created_;
  bool written_ = false;
  const ReplaceInterruption& interruption_;
};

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

  std::optional<PathStatus> Status(const std::string& path) override {
    if (path.empty()) return std::nullopt;
    try {
      const fs::path at = ToPath(path);
      const std::optional<platform::FileInfo> info = platform::InspectPath(at);
      if (!info) return std::nullopt;
      return PathStatus{TypeOf(*info), info->identity, platform::MayWrite(at, *info)};
    } catch (...) {
      return std::nullopt;
    }
  }

  std::optional<std::string> WriteTarget(const std::string& path) override {
    if (path.empty()) return path;
    try {
      const std::optional<fs::path> target = file_replacement::FollowLinks(ToPath(path));
      if (!target) return std::nullopt;
      return NormalPath(FromPath(*target));
    } catch (...) {
      return std::nullopt;
    }
  }

  FileResult<void> ReplaceFile(const std::string& path, std::string_view bytes) override {
    if (path.empty()) return PathNotFoundError();
    try {
      const FileResult<fs::path> target = TargetOfWrite(ToPath(path));
      if (!target) return target.failure();
      file_replacement::RemoveStaleTemporaries(*target);
      file_replacement::Keeping keeping;
      keeping.original = platform::InspectPath(*target);
      return file_replacement::ReplaceByRename(*target, bytes, keeping, interruption_).written;
    } catch (...) {
      return DeviceIoError();
    }
  }

  FileResult<void> CreateFolder(const std::string& path) override {
    if (path.empty()) return PathNotFoundError();
    try {
      std::error_code code;
      fs::create_directories(ToPath(path), code);
      std::error_code checked;
      if (fs::is_directory(ToPath(path), checked)) return {};
      if (!code || fs::exists(fs::symlink_status(ToPath(path), checked))) return InvalidPathError();
      return FileErrorFromErrorCode(code);
    } catch (...) {
      return DeviceIoError();
    }
  }

  FileResult<std::string> CreateTemporaryFolder(std::string_view prefix) override {
    try {
      std::error_code code;
      const fs::path base = fs::temp_directory_path(code);
      if (code) return FileErrorFromErrorCode(code);
      constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
      std::random_device random;
      for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 12; ++i) name += kCharacters[random() % kCharacters.size()];
        const fs::path folder = base / ToPath(name);
        // Nothing that is there already is taken: a folder, a file or a link planted there.
        if (!fs::create_directory(folder, code)) {
          if (code && code != std::errc::file_exists) break;
          continue;
        }
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, code);
        if (code) {
          fs::remove(folder, code);
          break;
        }
        return FromPath(folder);
      }
      return code ? FileErrorFromErrorCode(code) : PermissionDeniedError();
    } catch (...) {
      return DeviceIoError();
    }
  }

  FileResult<void> RemoveFolder(const std::string& path) override {
    if (path.empty()) return PathNotFoundError();
    try {
      std::error_code code;
      fs::remove_all(ToPath(path), code);
      if (code) return FileErrorFromErrorCode(code);
      return {};
    } catch (...) {
      return DeviceIoError();
    }
  }

  FileLocking LockFile(const std::string& path, WhenMissing whenMissing) override {
    if (path.empty()) return FileNotFoundError();
    try {
      const FileResult<fs::path> target = TargetOfWrite(ToPath(path));
      if (!target) return target.failure();
      return Lock(*target, whenMissing);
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
      const std::string rawName = FromPath(entry->path().filename());
      listing.entries.push_back({ShownName(rawName), FromPath(entry->path()), TypeOf(*entry)});
    }
    if (code) listing.error = FileErrorFromErrorCode(code);
  }

  static FileBytes Read(const fs::path& path, std::size_t maxBytes) {
    FileBytes result;
    if (path.empty()) {
      result.error = FileNotFoundError();
      return result;
    }
    const Descriptor fd = platform::OpenForReading(path);
    if (fd < 0) {
      result.error = OpenError(errno, path);
      return result;
    }
    result = ReadOpenFile(fd, maxBytes);
    platform::Close(fd);
    return result;
  }

  // Opens the file at target for editing, creating it when missing and asked to; sets created.
  // The descriptor is -1 when another writer made the file meanwhile: then start over.
  static FileResult<Descriptor> OpenOrCreate(const fs::path& target, WhenMissing whenMissing,
                                             bool& created) {
    created = false;
    const std::optional<platform::FileInfo> before = platform::InspectPath(target);
    // Never opened: a device may act on an open.
    if (before && !before->regular) return InvalidPathError();
    Descriptor fd = platform::OpenForEditing(target);
    if (fd < 0 && errno == ENOENT && whenMissing == WhenMissing::kCreate) {
      fd = platform::CreateExclusive(target);
      created = fd >= 0;
      if (fd < 0 && errno == EEXIST) return -1;
    }
    if (fd < 0) return OpenError(errno, target);
    return fd;
  }

  // Waits for the lock on fd until deadline.
  static FileResult<void> WaitForLock(Descriptor fd,
                                      std::chrono::steady_clock::time_point deadline) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
      switch (platform::TryLockExclusive(fd)) {
        case platform::LockAttempt::kLocked:
          return {};
        case platform::LockAttempt::kFailed:
          return FileErrorFromErrno(errno);
        case platform::LockAttempt::kHeldByAnother:
          break;
      }
      if (std::chrono::steady_clock::now() >= deadline) return PermissionDeniedError();
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
  }

  // Opens and locks target. A writer that renamed a new file over target while this one waited
  // leaves the lock on a file that no longer has the name: then the new file is opened and
  // locked in turn.
  FileLocking Lock(const fs::path& target, WhenMissing whenMissing) const {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
      bool created = false;
      const FileResult<Descriptor> opened = OpenOrCreate(target, whenMissing, created);
      if (!opened) return opened.failure();
      const Descriptor fd = *opened;
      if (fd < 0) {
        if (std::chrono::steady_clock::now() < deadline) continue;
        return PermissionDeniedError();
      }
      const std::optional<platform::FileInfo> info = platform::Inspect(fd);
      if (!info || !info->regular) {
        platform::Close(fd);
        return InvalidPathError();
      }
      if (const FileResult<void> locked = WaitForLock(fd, deadline); !locked) {
        platform::Close(fd);
        return locked.failure();
      }
      const std::optional<platform::FileInfo> named = platform::InspectPath(target);
      if (named && named->identity == info->identity) {
        return FileLocking(std::make_unique<MachineLockedFile>(fd, target, created, interruption_));
      }
      platform::Close(fd);
      if (std::chrono::steady_clock::now() >= deadline) return PermissionDeniedError();
    }
  }

  ReplaceInterruption interruption_;
};

}  // namespace

FileResult<void> FileSystem::CreateFolder(const std::string&) {
  return PermissionDeniedError();
}

FileResult<std::string> FileSystem::CreateTemporaryFolder(std::string_view) {
  return PermissionDeniedError();
}

FileResult<void> FileSystem::RemoveFolder(const std::string&) {
  return PermissionDeniedError();
}

FileSystem& RealFileSystem() {
  static MachineFileSystem machine{ReplaceInterruption()};
  return machine;
}

std::unique_ptr<FileSystem> MakeRealFileSystem(ReplaceInterruption interruption) {
  return std::make_unique<MachineFileSystem>(std::move(interruption));
}

}  // namespace kanbelogen
