#include "robot/motion_loading.h"

#include <algorithm>
#include <utility>

#include "robot/code_page.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

LoadedLines FindLoadedLines(std::string_view bytes, bool complete) {
  LoadedLines span;
  while (span.count < kMotionLineLimit && span.end < bytes.size()) {
    const std::size_t terminator = bytes.find_first_of("\r\n", span.end);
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
    const std::size_t terminator = text.find_first_of("\r\n", start);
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

TextEncoding MotionFileEncoding(std::string_view bytes) {
  const auto isAscii = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  };
  const std::string_view loaded = bytes.substr(0, FindLoadedLines(bytes, true).end);
  if (!isAscii(loaded)) return DetectEncoding(loaded);
  const std::string_view rest = bytes.substr(loaded.size());
  if (isAscii(rest)) return TextEncoding::kShiftJis;
  // A byte-order mark counts only at the start of the file.
  return IsValidUtf8(rest) ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
}

FileError MotionFileTooLargeError() {
  FileError error = FileTooLargeError();
  error.description =
      "ファイルが大きすぎます。先頭の256行が8MBを超えているため、"
      "モーションスクリプトとして読み込めません。";
  return error;
}

std::string LoadFailureMessage(const FileError& error) {
  return "下記のエラーが発生しました。" + std::string(kLineEnd) + error.description;
}

MotionFileText ReadMotionFile(FileSystem& fileSystem, const std::string& path) {
  MotionFileText result;
  if (!fileSystem.IsRegularFile(path)) return result;
  const FileBytes file = fileSystem.ReadFile(path, kMotionByteLimit);
  const bool complete = !file.error && !file.truncated;
  const LoadedLines span = FindLoadedLines(file.bytes, complete);
  result.encoding = MotionFileEncoding(file.bytes);
  result.text =
      WithCrLfLineEnds(DecodeFileText(std::string_view(file.bytes).substr(0, span.end)).text);
  result.linesLeftOut = span.count == kMotionLineLimit && !file.error &&
                        (span.end < file.bytes.size() || file.truncated);
  if (span.count == kMotionLineLimit || complete) return result;
  result.error = file.error ? *file.error : MotionFileTooLargeError();
  return result;
}

MotionFileText ReadListedMotion(const std::vector<MotionEntry>& motions, int position,
                                FileSystem& fileSystem) {
  const bool hasEntry = position >= 0 && static_cast<std::size_t>(position) < motions.size();
  return ReadMotionFile(fileSystem, hasEntry ? motions[position].path : std::string());
}

}  // namespace kanbelogen
