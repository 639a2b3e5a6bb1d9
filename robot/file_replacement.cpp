#include "robot/file_replacement.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>

namespace kanbelogen::file_replacement {
namespace {

namespace fs = std::filesystem;
namespace platform = file_platform;

constexpr std::size_t kChunkBytes = 64 * 1024;
// The limit of the kernels' own link following.
constexpr int kMaxLinkHops = 40;

FileResult<void> Interrupted(const ReplaceInterruption& interruption, ReplaceStep step) {
  if (!interruption) return {};
  return interruption(step);
}

FileError LastFileError() {
  return FileErrorFromErrno(errno);
}

// A failure to create a file beside the target that writing in place may not meet: the folder
// refuses new names while the file itself may still be written.
bool FolderRefusesNewFiles(const FileError& error) {
  return FileErrorNumber(error.kind) == FileErrorNumber(FileErrorKind::kPermissionDenied);
}

bool AllDigits(std::u8string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char8_t c) { return c >= u8'0' && c <= u8'9'; });
}

fs::path FolderOf(const fs::path& target) {
  return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

FileResult<void> WriteInSteps(platform::Descriptor fd, std::string_view bytes,
                              const ReplaceInterruption& interruption) {
  const std::size_t half = bytes.size() / 2;
  if (auto written = WriteAll(fd, bytes.substr(0, half)); !written) return written;
  if (auto step = Interrupted(interruption, ReplaceStep::kWriteContent); !step) return step;
  return WriteAll(fd, bytes.substr(half));
}

// Gives the new file at fd what keeping asks of the old one; false when it cannot. The mode
// comes last: a change of owner may clear its set-user-id and set-group-id bits.
bool MakeLikeOriginal(platform::Descriptor fd, const Keeping& keeping) {
  if (!keeping.original) return true;
  if (keeping.attributesFrom >= 0) {
    if (!platform::SetOwnerAndGroup(fd, *keeping.original)) return false;
    if (!platform::CopyExtendedAttributes(keeping.attributesFrom, fd)) return false;
  }
  platform::SetMode(fd, *keeping.original);
  return true;
}

FileError FileErrorFromCode(const std::error_code& code) {
  const std::error_condition condition = code.default_error_condition();
  if (condition.category() == std::generic_category()) return FileErrorFromErrno(condition.value());
  return DeviceIoError();
}

// True when the target is still a regular file or still nothing, so that the rename replaces
// no folder entry of another kind.
bool StillWritable(const fs::path& target) {
  const std::optional<platform::FileInfo> now = platform::InspectPath(target);
  if (now) return now->regular;
  std::error_code code;
  return !fs::exists(fs::symlink_status(target, code));
}

// Reads the whole file at fd from its start; std::nullopt when that fails.
std::optional<std::string> ReadWhole(platform::Descriptor fd) {
  if (!platform::SeekTo(fd, 0)) return std::nullopt;
  std::string content;
  std::string chunk(kChunkBytes, '\0');
  for (;;) {
    const long long count = platform::ReadSome(fd, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return content;
    content.append(chunk.data(), static_cast<std::size_t>(count));
  }
}

// Cuts the file at fd to size when it is longer. A file is only ever cut, never extended by a
// cut: the writes themselves give it its length, so that a system that cannot cut (a failing
// device) still takes every write that does not shrink the file, and the old content of a failed
// write goes back whole.
FileResult<void> CutTo(platform::Descriptor fd, std::uint64_t size,
                       const ReplaceInterruption& interruption) {
  const std::optional<platform::FileInfo> info = platform::Inspect(fd);
  if (!info) return LastFileError();
  if (info->size <= size) return {};
  if (auto step = Interrupted(interruption, ReplaceStep::kCutToSize); !step) return step;
  if (!platform::Truncate(fd, size)) return LastFileError();
  return {};
}

FileResult<void> WriteFromStart(platform::Descriptor fd, std::string_view bytes,
                                const ReplaceInterruption& interruption) {
  if (!platform::SeekTo(fd, 0)) return LastFileError();
  if (auto written = WriteInSteps(fd, bytes, interruption); !written) return written;
  if (auto cut = CutTo(fd, bytes.size(), interruption); !cut) return cut;
  if (auto step = Interrupted(interruption, ReplaceStep::kFlushToDisk); !step) return step;
  if (!platform::Sync(fd)) return LastFileError();
  return {};
}

// Puts old back as the whole content of fd after a failed write, as far as the system lets it:
// the old bytes go back over the new ones, and the file is cut to their length only when the
// failed write made it longer.
void PutBack(platform::Descriptor fd, std::string_view old,
             const ReplaceInterruption& interruption) {
  if (!platform::SeekTo(fd, 0)) return;
  if (!WriteAll(fd, old)) return;
  if (!CutTo(fd, old.size(), interruption)) return;
  platform::Sync(fd);
}

}  // namespace

std::optional<fs::path> FollowLinks(fs::path path) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    std::error_code code;
    if (!fs::is_symlink(fs::symlink_status(path, code))) return path;
    const fs::path next = fs::read_symlink(path, code);
    if (code) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

fs::path TemporaryPathFor(const fs::path& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::string suffix = "." + std::to_string(platform::ProcessId()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(ticks % 1000000) +
                             "-" + std::to_string(attempt) + ".tmp";
  const std::u8string name =
      u8"." + target.filename().u8string() + std::u8string(suffix.begin(), suffix.end());
  return target.parent_path() / name;
}

bool IsTemporaryNameFor(std::u8string_view name, std::u8string_view targetName) {
  const std::u8string prefix = u8"." + std::u8string(targetName) + u8".";
  constexpr std::u8string_view kEnd = u8".tmp";
  if (targetName.empty() || name.size() <= prefix.size() + kEnd.size()) return false;
  if (!name.starts_with(prefix) || !name.ends_with(kEnd)) return false;
  std::u8string_view numbers = name.substr(prefix.size());
  numbers.remove_suffix(kEnd.size());
  for (int part = 0; part < 4; ++part) {
    const std::size_t dash = numbers.find(u8'-');
    const bool last = part == 3;
    if (last != (dash == std::u8string_view::npos)) return false;
    if (!AllDigits(numbers.substr(0, dash))) return false;
    if (!last) numbers.remove_prefix(dash + 1);
  }
  return true;
}

void RemoveStaleTemporaries(const fs::path& target) {
  const std::u8string targetName = target.filename().u8string();
  std::error_code code;
  const auto now = fs::file_time_type::clock::now();
  fs::directory_iterator entry(FolderOf(target), code);
  for (; !code && entry != fs::directory_iterator(); entry.increment(code)) {
    if (!IsTemporaryNameFor(entry->path().filename().u8string(), targetName)) continue;
    std::error_code ignored;
    if (!fs::is_regular_file(entry->symlink_status(ignored))) continue;
    const auto changed = fs::last_write_time(entry->path(), ignored);
    if (ignored || now - changed <= kStaleTemporaryAge) continue;
    fs::remove(entry->path(), ignored);
  }
}

FileResult<void> WriteAll(platform::Descriptor fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long long count =
        platform::WriteSome(fd, bytes.data(), std::min(bytes.size(), kChunkBytes));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return LastFileError();
    if (count == 0) return DiskFullError();
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

RenameOutcome ReplaceByRename(const fs::path& target, std::string_view bytes,
                              const Keeping& keeping, const ReplaceInterruption& interruption) {
  RenameOutcome outcome;
  if (!target.has_filename() || !StillWritable(target)) {
    outcome.written = InvalidPathError();
    return outcome;
  }
  if (auto step = Interrupted(interruption, ReplaceStep::kCreateTemporary); !step) {
    outcome.cannotKeep = FolderRefusesNewFiles(step.failure());
    outcome.written = step;
    return outcome;
  }
  fs::path temporary;
  platform::Descriptor fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = TemporaryPathFor(target, attempt);
    fd = platform::CreateExclusive(temporary);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const FileError error = errno == ENOENT ? PathNotFoundError() : LastFileError();
    outcome.cannotKeep = FolderRefusesNewFiles(error);
    outcome.written = error;
    return outcome;
  }

  // Each step runs only while the ones before it went well.
  FileResult<void> written;
  if (!MakeLikeOriginal(fd, keeping)) {
    outcome.cannotKeep = true;
    written = PermissionDeniedError();
  }
  if (written) written = WriteInSteps(fd, bytes, interruption);
  if (written) written = Interrupted(interruption, ReplaceStep::kFlushToDisk);
  if (written && !platform::Sync(fd)) written = LastFileError();
  if (written) written = Interrupted(interruption, ReplaceStep::kCloseTemporary);
  const bool closed = platform::Close(fd);
  if (written && !closed) written = LastFileError();
  if (written) written = Interrupted(interruption, ReplaceStep::kRenameOverTarget);
  if (written && !StillWritable(target)) written = InvalidPathError();
  if (written) {
    std::error_code code;
    fs::rename(temporary, target, code);
    if (code) written = FileErrorFromCode(code);
  }
  if (!written) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    outcome.written = written;
    return outcome;
  }
  platform::SyncFolder(FolderOf(target));
  return outcome;
}

FileResult<void> OverwriteInPlace(platform::Descriptor fd, std::string_view bytes,
                                  const ReplaceInterruption& interruption) {
  const std::optional<std::string> old = ReadWhole(fd);
  if (!old) return LastFileError();
  if (!platform::ReserveSpace(fd, bytes.size())) return DiskFullError();
  FileResult<void> written = WriteFromStart(fd, bytes, interruption);
  if (!written) PutBack(fd, *old, interruption);
  return written;
}

}  // namespace kanbelogen::file_replacement
