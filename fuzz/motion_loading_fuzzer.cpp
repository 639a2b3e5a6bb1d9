// Fuzzes ReadMotionFile on arbitrary file contents, some reads failing part way, and checks: the
// loaded text is UTF-8 of at most 256 lines, each ended by CR LF and no other line break; UTF-8
// files load exactly their first lines; a failed read keeps the whole lines read before it and
// gives the read's failure; a file read to its end gives none; reading the file of a list entry
// gives the same; loading for editing gives the same text and failure, and knows the lines after
// the loaded ones once it read the file without one.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"
#include "fuzz/utf8_validity.h"
#include "robot/fake_file_system.h"
#include "robot/file_error.h"
#include "robot/motion_loading.h"

namespace kanbelogen::fuzz {
namespace {

constexpr char kMotionPath[] = "/robot/walk.msf";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// The first 256 lines of text (split at CR LF, LF or CR), each followed by CR LF.
std::string FirstLines(std::string_view text) {
  std::string lines;
  int count = 0;
  std::size_t start = 0;
  while (start < text.size() && count < kMotionLineLimit) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.append(text.substr(start, end - start)).append("\r\n");
    ++count;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return lines;
}

/// bytes up to and including their last line end: the whole lines among them.
std::string_view WholeLines(std::string_view bytes) {
  const std::size_t last = bytes.find_last_of("\r\n");
  return last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1);
}

void CheckShape(const std::string& text) {
  Check(IsValidUtf8(text), "the loaded text is UTF-8");
  Check(text.empty() || text.ends_with("\r\n"), "every loaded line ends with CR LF");
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') Check(i > 0 && text[i - 1] == '\r', "LF only as part of CR LF");
    if (text[i] == '\r') Check(i + 1 < text.size() && text[i + 1] == '\n', "CR only before LF");
    lines += text[i] == '\n';
  }
  Check(lines <= static_cast<std::size_t>(kMotionLineLimit), "at most 256 lines are loaded");
}

std::size_t LineEnds(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

/// What a load of bytes (without their byte-order mark) must show when they are UTF-8.
bool ExpectedUtf8Text(std::string_view bytes, std::string& expected) {
  if (!IsValidUtf8(bytes)) return false;
  expected = FirstLines(bytes);
  return true;
}

/// bytes without the UTF-8 byte-order mark that a load drops.
std::string_view WithoutMark(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

void CheckCompleteLoad(std::string_view bytes, const MotionFileText& loaded) {
  bytes = WithoutMark(bytes);
  CheckShape(loaded.text);
  Check(!loaded.error, "a file that reads to its end gives no failure");
  Check(LineEnds(loaded.text) == LineEnds(FirstLines(bytes)),
        "the text holds the file's first lines, at most 256");
  std::string expected;
  if (ExpectedUtf8Text(bytes, expected)) {
    Check(loaded.text == expected, "a UTF-8 file loads exactly its first lines");
  }
}

void CheckFailedLoad(std::string_view bytes, std::size_t delivered, const FileError& error,
                     const MotionFileText& loaded) {
  CheckShape(loaded.text);
  const std::string_view read = WithoutMark(WholeLines(bytes.substr(0, delivered)));
  const bool reached256 = LineEnds(FirstLines(read)) == kMotionLineLimit;
  const bool wholeFile = delivered >= bytes.size();
  if (reached256 || wholeFile) return;  // the failure came after everything needed
  Check(loaded.error && *loaded.error == error,
        "a read that fails part way gives the read's failure");
  Check(LineEnds(loaded.text) == LineEnds(FirstLines(read)),
        "a failed load keeps the whole lines read before the failure");
  std::string expected;
  if (ExpectedUtf8Text(read, expected)) {
    Check(loaded.text == expected, "a failed UTF-8 load keeps exactly the lines read");
  }
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool fail = input.ConsumeIntegralInRange<int>(0, 3) == 0;
  const std::size_t delivered = input.ConsumeIntegral<uint16_t>();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  FakeFileSystem fileSystem;
  fileSystem.AddFile(kMotionPath, bytes);
  const FileError error = DeviceIoError();
  if (fail) fileSystem.FailReading(kMotionPath, delivered, error);
  const MotionFileText loaded = ReadMotionFile(fileSystem, kMotionPath);
  if (fail) {
    CheckFailedLoad(bytes, delivered, error, loaded);
  } else {
    CheckCompleteLoad(bytes, loaded);
  }
  const MotionFileText listed = ReadListedMotion({{"walk.msf", kMotionPath}}, 0, fileSystem);
  Check(listed.text == loaded.text && listed.encoding == loaded.encoding &&
            listed.linesLeftOut == loaded.linesLeftOut &&
            listed.error.has_value() == loaded.error.has_value() &&
            (!loaded.error || *listed.error == *loaded.error),
        "reading the file of a list entry gives what reading its path gives");
  const LoadedMotion forEditing = LoadMotionFile(fileSystem, kMotionPath);
  Check(forEditing.text == loaded.text, "loading for editing gives the same text");
  Check(forEditing.failure.has_value() == loaded.error.has_value() &&
            (!loaded.error || forEditing.failure->message == LoadFailureMessage(*loaded.error)),
        "loading for editing fails as reading does");
  Check(fail == forEditing.origin.restUnknown.has_value(),
        "the rest is known when the file was read without a failure");
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
