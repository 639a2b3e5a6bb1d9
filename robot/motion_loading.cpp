#include "robot/motion_loading.h"

#include <algorithm>
#include <utility>

#include "robot/code_page.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

/// The first CR or LF of text at or after from; npos when there is none. A plain scan: the set
/// search of find_first_of looks each byte up in the set with a call of its own.
std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') return at;
  }
  return std::string_view::npos;
}

}  // namespace

LoadedLines FindLoadedLines(std::string_view bytes, bool complete) {
  LoadedLines span;
  while (span.count < kMotionLineLimit && span.end < bytes.size()) {
    const std::size_t terminator = FindLineEnd(bytes, span.end);
    if (terminator == std::string_view::npos) {
      if (!complete) return span;
      span.end = bytes.size();
      ++span.count;
      return span;
    }
    const bool crLf =
        bytes[terminator] == '\r' && terminator + 1 < bytes.size() && bytes[terminator + 1] == '\n';
    span.end = terminator + (crLf ? 2 : 1);
    ++span.count;
  }
  return span;
}

std::string WithCrLfLineEnds(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16 + 2);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t terminator = FindLineEnd(text, start);
    if (terminator == std::string_view::npos) {
      result.append(text.substr(start));
      result.append(kLineEnd);
      break;
    }
    result.append(text.substr(start, terminator - start));
    result.append(kLineEnd);
    const bool crLf =
        text[terminator] == '\r' && terminator + 1 < text.size() && text[terminator + 1] == '\n';
    start = terminator + (crLf ? 2 : 1);
  }
  return result;
}

namespace {

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// MotionFileEncoding, given the end of the loaded lines (FindLoadedLines of all the bytes) and
// the encoding those decode in.
TextEncoding EncodingOfFile(std::string_view bytes, std::size_t loadedEnd,
                            TextEncoding loadedEncoding) {
  if (loadedEncoding != TextEncoding::kUtf8 || !IsAscii(bytes.substr(0, loadedEnd))) {
    return loadedEncoding;
  }
  const std::string_view rest = bytes.substr(loadedEnd);
  if (IsAscii(rest)) return TextEncoding::kShiftJis;
  // A byte-order mark counts only at the start of the file.
  return IsValidUtf8(rest) ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
}

}  // namespace

TextEncoding MotionFileEncoding(std::string_view bytes) {
  const std::size_t loadedEnd = FindLoadedLines(bytes, true).end;
  return EncodingOfFile(bytes, loadedEnd, DetectEncoding(bytes.substr(0, loadedEnd)));
}

FileError MotionFileTooLargeError() {
  FileError error = FileTooLargeError();
  error.message =
      "ファイルが大きすぎます。先頭の256行が8MBを超えているため、"
      "モーションスクリプトとして読み込めません。";
  return error;
}

std::string LoadFailureMessage(const FileError& error) {
  return "下記のエラーが発生しました。" + std::string(kLineEnd) + error.message;
}

namespace {

// The text of a motion file's first bytes (at most kMotionByteLimit of them); truncated when the
// file holds more, error when reading stopped at them.
MotionFileText TextOfStart(std::string_view bytes, bool truncated,
                           const std::optional<FileError>& error) {
  MotionFileText result;
  const bool complete = !error && !truncated;
  const LoadedLines span = FindLoadedLines(bytes, complete);
  const std::string_view loaded = bytes.substr(0, span.end);
  result.encoding = complete ? EncodingOfFile(bytes, span.end, DetectEncoding(loaded))
                             : MotionFileEncoding(bytes);
  result.text = WithCrLfLineEnds(DecodeFileText(loaded).text);
  result.linesLeftOut =
      span.count == kMotionLineLimit && !error && (span.end < bytes.size() || truncated);
  if (span.count == kMotionLineLimit || complete) return result;
  result.error = error ? *error : MotionFileTooLargeError();
  return result;
}

// The failure of a load that stopped early, for the window.
Failure<MotionLoadFailure> LoadFailureOf(const FileError& error) {
  const bool tooLarge = error.kind == FileErrorKind::kTooLarge;
  return {tooLarge ? MotionLoadFailure::kTooLarge : MotionLoadFailure::kUnreadable,
          LoadFailureMessage(error)};
}

MotionFileState StateOf(const FileBytes& file, std::string writeTarget) {
  MotionFileState state;
  state.writeTarget = std::move(writeTarget);
  state.existed = true;
  state.identity = file.identity.value_or(FileIdentity{});
  state.size = file.bytes.size();
  state.contentHash = ContentHash(file.bytes);
  return state;
}

}  // namespace

MotionFileText ReadMotionFile(FileSystem& fileSystem, const std::string& path) {
  if (!fileSystem.IsRegularFile(path)) return {};
  const FileBytes file = fileSystem.ReadFile(path, kMotionByteLimit);
  return TextOfStart(file.bytes, file.truncated, file.error);
}

LoadedMotion LoadMotionFile(FileSystem& fileSystem, const std::string& path) {
  LoadedMotion loaded;
  loaded.origin.path = path;
  const std::string writeTarget = fileSystem.WriteTarget(path).value_or(path);
  if (!fileSystem.IsRegularFile(path)) {
    loaded.origin.state.writeTarget = writeTarget;
    return loaded;
  }
  const FileBytes file = fileSystem.ReadFile(path, kSavedMotionByteLimit);
  const std::string_view bytes = file.bytes;
  // The text comes from the first kMotionByteLimit bytes, as every reader of motion files takes it.
  const bool pastStart = bytes.size() > kMotionByteLimit;
  const MotionFileText start =
      pastStart ? TextOfStart(bytes.substr(0, kMotionByteLimit), true, std::nullopt)
                : TextOfStart(bytes, file.truncated, file.error);
  loaded.text = start.text;
  if (start.error) loaded.failure = LoadFailureOf(*start.error);

  MotionOrigin& origin = loaded.origin;
  origin.encoding = MotionFileEncoding(bytes);
  origin.state = StateOf(file, writeTarget);
  if (file.truncated) {
    origin.restUnknown = std::string(kRestTooLargeDescription);
  } else if (loaded.failure || file.error) {
    origin.restUnknown = std::string(kRestUnreadDescription);
  } else {
    origin.rest = std::string(bytes.substr(FindLoadedLines(bytes, true).end));
  }
  return loaded;
}

MotionFileText ReadListedMotion(const std::vector<MotionEntry>& motions, int position,
                                FileSystem& fileSystem) {
  const bool hasEntry = position >= 0 && static_cast<std::size_t>(position) < motions.size();
  if (!hasEntry) return {};
  // The listing found a regular file; the file opened is checked to be one in turn, and only a
  // read that fails asks what the path names now.
  const std::string& path = motions[position].path;
  const FileBytes file = fileSystem.ReadFile(path, kMotionByteLimit);
  if (file.error && !fileSystem.IsRegularFile(path)) return {};
  return TextOfStart(file.bytes, file.truncated, file.error);
}

LoadedMotion LoadListedMotion(const std::vector<MotionEntry>& motions, int position,
                              FileSystem& fileSystem) {
  const bool hasEntry = position >= 0 && static_cast<std::size_t>(position) < motions.size();
  if (!hasEntry) return {};
  return LoadMotionFile(fileSystem, motions[position].path);
}

}  // namespace kanbelogen
