// Fuzzes saving a motion over arbitrary file contents: the loaded text unedited or replaced by
// any text, in the file's own encoding or as UTF-8. Checks: loading keeps the lines after the
// loaded ones; a character the encoding cannot hold stops the save with nothing composed and is
// named on its line; otherwise the file starts with the text in the encoding, every line ended by
// CR LF, and decodes back to it; the lines after the loaded ones follow unchanged in the file's
// own encoding, and with the same text when turned to UTF-8; the save writes exactly that, and a
// second save from its origin writes it again; an unedited save loads back to the same text
// whenever the file reads back in the same encoding.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"
#include "robot/code_page.h"
#include "robot/fake_file_system.h"
#include "robot/motion_loading.h"
#include "robot/motion_saving.h"

namespace kanbelogen::fuzz {
namespace {

constexpr char kMotionPath[] = "/robot/walk.msf";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsUtf8(TextEncoding encoding) {
  return encoding != TextEncoding::kShiftJis;
}

/// Line index of text (CR LF between lines, as WithCrLfLineEnds writes it) of byte offset.
std::string_view LineOf(std::string_view text, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t line = 0; line < index; ++line) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) return {};
    start = end + 2;
  }
  const std::size_t end = text.find("\r\n", start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool edit = input.ConsumeBool();
  const bool asUtf8 = input.ConsumeBool();
  // The motion box holds UTF-8 only.
  const std::string edited =
      edit ? DecodeBytes(input.ConsumeRandomLengthString(4096), TextEncoding::kUtf8) : "";
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  FakeFileSystem fileSystem;
  fileSystem.AddFile(kMotionPath, bytes);
  const LoadedMotion loaded = LoadMotionFile(fileSystem, kMotionPath);
  if (loaded.failure) return;
  const MotionOrigin& origin = loaded.origin;
  const std::string& text = edit ? edited : loaded.text;
  const TextEncoding encoding = asUtf8 ? TextEncoding::kUtf8 : origin.encoding;
  const ComposedMotionFile composed =
      ComposeMotionFile(text, origin.rest, origin.encoding, encoding);
  const std::string lines = WithCrLfLineEnds(text);
  const std::string_view rest = std::string_view(bytes).substr(FindLoadedLines(bytes, true).end);
  Check(origin.rest == rest, "loading keeps the lines after the loaded ones byte for byte");

  if (composed.unencodable) {
    Check(composed.bytes.empty(), "nothing is composed around a character the encoding lacks");
    Check(encoding == TextEncoding::kShiftJis, "only Shift-JIS lacks characters");
    const UnencodableCharacter& character = *composed.unencodable;
    const std::size_t lineCount = static_cast<std::size_t>(FindLoadedLines(lines, true).count);
    if (character.lineIndex < lineCount && lines.size() < (std::size_t{1} << 20)) {
      Check(LineOf(lines, character.lineIndex).find(character.character) != std::string::npos,
            "the character named stands on the line named");
    }
    return;
  }

  const std::string head = EncodeFileText(lines, encoding);
  Check(std::string_view(composed.bytes).substr(0, head.size()) == head,
        "the file starts with the text in its encoding");
  std::string_view written = head;
  if (encoding == TextEncoding::kUtf8WithBom) written.remove_prefix(kByteOrderMark.size());
  Check(DecodeBytes(written, encoding) == lines, "the text decodes back from its encoding");
  const std::string_view after = std::string_view(composed.bytes).substr(head.size());
  Check(after == composed.rest, "the rest composed is what the file ends with");
  if (IsUtf8(encoding) == IsUtf8(origin.encoding)) {
    Check(after == rest, "the lines after the loaded ones are kept byte for byte");
  } else {
    Check(DecodeBytes(after, encoding) == DecodeBytes(rest, origin.encoding),
          "the lines after the loaded ones keep their text in the new encoding");
  }

  MotionSaveChoices choices;
  choices.encoding = encoding;
  const auto saved = SaveMotion(fileSystem, origin, kMotionPath, text, choices);
  Check(saved.ok(), "a file that is as it was loaded is saved");
  Check(fileSystem.FileContent(kMotionPath) == composed.bytes, "the save writes what is composed");
  // A second save of the same text starts from the first one's origin and writes the same bytes.
  Check(SaveMotion(fileSystem, *saved, kMotionPath, text, choices).ok() &&
            fileSystem.FileContent(kMotionPath) == composed.bytes,
        "saving again writes the same file");

  if (edit || asUtf8) return;
  const LoadedMotion again = LoadMotionFile(fileSystem, kMotionPath);
  if (IsUtf8(again.origin.encoding) != IsUtf8(encoding)) return;  // the bytes read otherwise
  Check(again.text == loaded.text, "an unedited save loads back to the same text");
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
