// Fuzzes clsIniSet::KeyWrite and KeyDelete on arbitrary INI files, each followed by reads, and
// checks: a value written reads back as written (for values the INI syntax can hold in the
// file's encoding); every other entry reads as before; at most one line of the old file changes
// (a delete removes it, or leaves it blank where its neighbours would join), every other line
// keeping its bytes and its end; deleting an entry again and again ends with the entry missing; an
// edit whose replacement of the file fails leaves the file as it was and reports the failure once.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/ini_text.h"
#include "fuzz/memory_limit.h"
#include "robot/cls_ini_set.h"
#include "robot/code_page.h"
#include "robot/fake_file_system.h"
#include "robot/file_error.h"
#include "robot/ini_document.h"

namespace kanbelogen::fuzz {
namespace {

constexpr std::size_t kValueBytes = 1023;
constexpr char kApplicationFolder[] = "/app";
constexpr char kIniName[] = "robot.ini";
constexpr char kIniPath[] = "/app/robot.ini";

/// Pieces of names and values: ASCII, blanks, quotes and Japanese whose Shift-JIS bytes are never
/// UTF-8, so that a written file keeps the encoding it was read in.
constexpr std::string_view kPieces[] = {"a",    "Z",      "0", " ", "\t", "\"",   "'",
                                        "=",    ";",      "[", "]", "M7", "Home", "あ",
                                        "日本", "ホーム", "+", "-", "."};

std::string DrawText(FuzzedDataProvider& input) {
  std::string text;
  const int count = input.ConsumeIntegralInRange<int>(0, 8);
  for (int k = 0; k < count; ++k) text += input.PickValueInArray(kPieces);
  return text;
}

struct Snapshot {
  std::string bytes;
  std::vector<std::optional<std::string>> values;  ///< one per probe
  TextEncoding encoding = TextEncoding::kShiftJis;
};

Snapshot Take(FakeFileSystem& fileSystem, const std::vector<IniProbe>& probes) {
  Snapshot snapshot;
  snapshot.bytes = fileSystem.FileContent(kIniPath).value_or("");
  const IniDocument document(snapshot.bytes);
  snapshot.encoding = document.encoding();
  for (const IniProbe& probe : probes) {
    snapshot.values.push_back(document.Read(probe.section, probe.key, kValueBytes));
  }
  return snapshot;
}

void CheckOthersUnchanged(const Snapshot& before, const Snapshot& after,
                          const std::vector<IniProbe>& probes, const IniProbe& changed) {
  if (before.encoding != after.encoding) return;  // the same bytes may read differently then
  for (std::size_t k = 0; k < probes.size(); ++k) {
    if (SameEntry(probes[k], changed)) continue;
    Check(before.values[k] == after.values[k], "every other entry reads as before");
  }
}

void PrintLines(const char* what, const std::vector<std::string_view>& lines) {
  for (std::string_view line : lines) {
    std::fprintf(stderr, "%s: [%.*s]\n", what, static_cast<int>(line.size()), line.data());
  }
}

/// A write touched at most one line of the old file and added at most addedLines lines.
void CheckWrittenLocally(const Snapshot& before, const Snapshot& after, std::size_t addedLines) {
  const ChangedLines changed = LinesChanged(before.bytes, after.bytes);
  if (changed.removed.size() > 1 || changed.added.size() > addedLines) {
    PrintLines("removed", changed.removed);
    PrintLines("added", changed.added);
  }
  Check(changed.removed.size() <= 1, "an edit changes at most one line of the file");
  Check(changed.added.size() <= addedLines, "an edit adds no more lines than it needs");
}

/// A delete took away one line of the old file, or left it blank where its neighbours would
/// otherwise have joined; every other line keeps its bytes and its end.
void CheckDeletedLocally(const Snapshot& before, const Snapshot& after) {
  const ChangedLines changed = LinesChanged(before.bytes, after.bytes);
  const bool leftBlank = changed.added.size() == 1 && LineText(changed.added.front()).empty();
  if (changed.removed.size() != 1 || (!changed.added.empty() && !leftBlank)) {
    PrintLines("removed", changed.removed);
    PrintLines("added", changed.added);
  }
  Check(changed.removed.size() == 1, "an edit changes at most one line of the file");
  Check(changed.added.empty() || leftBlank, "a delete adds no line but a blank one in its place");
}

/// True when value survives the file's encoding and the 1,023-byte buffer unchanged.
bool Representable(std::string_view value, TextEncoding encoding) {
  const TextEncoding lineEncoding =
      encoding == TextEncoding::kShiftJis ? TextEncoding::kShiftJis : TextEncoding::kUtf8;
  const std::string bytes = EncodeFileText(value, lineEncoding);
  // Quotes may be added around the value to keep its blanks and quotes.
  return bytes.size() + 2 <= kValueBytes && DecodeBytes(bytes, lineEncoding) == value;
}

void CheckWrite(FakeFileSystem& fileSystem, const std::vector<IniProbe>& probes,
                const IniProbe& target, const std::string& value) {
  const Snapshot before = Take(fileSystem, probes);
  clsIniSet iniSet(fileSystem, kApplicationFolder);
  int errors = 0;
  iniSet.OnError([&errors](std::string&) { ++errors; });
  iniSet.gstrIniFileName = kIniName;
  iniSet.KeyWrite(target.section, target.key, value);
  Check(iniSet.IniFullPathFileName() == kIniPath, "KeyWrite forms the path in the program folder");
  const Snapshot after = Take(fileSystem, probes);
  if (!IniDocument::CanWrite(target.section, target.key, value)) {
    Check(errors == 1 && after.bytes == before.bytes,
          "a write that no line can hold is refused and changes nothing");
    return;
  }
  Check(errors == 0, "a write to the fake file system raises no Error event");
  // At most: the end of an unterminated last line, a blank line, the section line, the entry.
  CheckWrittenLocally(before, after, 4);
  CheckOthersUnchanged(before, after, probes, target);
  if (after.encoding != before.encoding || !Representable(value, after.encoding)) return;
  std::string readBack = "unchanged";
  iniSet.KeyRead(target.section, target.key, readBack);
  Check(readBack == value, "a value written reads back as written");
}

void CheckDelete(FakeFileSystem& fileSystem, const std::vector<IniProbe>& probes,
                 const IniProbe& target) {
  clsIniSet iniSet(fileSystem, kApplicationFolder);
  int errors = 0;
  iniSet.OnError([&errors](std::string&) { ++errors; });
  iniSet.IniFullPathFileName(kIniPath);
  const std::size_t lines = SplitIniLines(fileSystem.FileContent(kIniPath).value_or("")).size();
  for (std::size_t round = 0; round <= lines; ++round) {
    const Snapshot before = Take(fileSystem, probes);
    const bool present =
        IniDocument(before.bytes).Read(target.section, target.key, kValueBytes).has_value();
    iniSet.KeyDelete(target.section, target.key);
    Check(errors == 0, "a delete in an existing file raises no Error event");
    const Snapshot after = Take(fileSystem, probes);
    if (!present) {
      Check(after.bytes == before.bytes, "deleting a missing entry changes nothing");
      return;
    }
    CheckDeletedLocally(before, after);
    CheckOthersUnchanged(before, after, probes, target);
  }
  Check(false, "deleting an entry again and again ends with the entry missing");
}

/// A write or delete whose replacement of the file fails (the disk full, the process gone) leaves
/// the file's bytes as they were and reports the failure once as number " , " description.
void CheckInterrupted(FakeFileSystem& fileSystem, const IniProbe& target, const std::string& value,
                      bool write) {
  const FileError failure = DiskFullError();
  fileSystem.FailReplacing(kIniPath, failure);
  const std::string before = fileSystem.FileContent(kIniPath).value_or("");
  clsIniSet iniSet(fileSystem, kApplicationFolder);
  std::vector<std::string> messages;
  iniSet.OnError([&messages](std::string& message) { messages.push_back(message); });
  iniSet.gstrIniFileName = kIniName;
  iniSet.IniFullPathFileName(kIniPath);
  if (write) {
    iniSet.KeyWrite(target.section, target.key, value);
  } else {
    iniSet.KeyDelete(target.section, target.key);
  }
  Check(fileSystem.FileContent(kIniPath) == before,
        "an interrupted edit leaves the file as it was");
  Check(messages.size() <= 1, "an interrupted edit reports once");
  if (messages.empty() || !IniDocument::CanWrite(target.section, target.key, value)) return;
  Check(messages.front() == std::to_string(FileErrorNumber(failure.kind)) + " , " + failure.message,
        "an interrupted edit reports its failure as number , description");
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool write = input.ConsumeBool();
  const IniProbe target{DrawText(input), DrawText(input)};
  const std::string value = DrawText(input);
  const bool interrupted = input.ConsumeIntegralInRange<int>(0, 7) == 0;
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  std::vector<IniProbe> probes = ProbesOfFile(bytes, 24);
  probes.push_back(target);
  FakeFileSystem fileSystem;
  fileSystem.AddFile(kIniPath, bytes);
  if (interrupted) {
    CheckInterrupted(fileSystem, target, value, write);
  } else if (write) {
    CheckWrite(fileSystem, probes, target, value);
  } else {
    CheckDelete(fileSystem, probes, target);
  }
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
