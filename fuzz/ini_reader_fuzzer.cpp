// Fuzzes the INI reader with arbitrary file bytes, read through clsIniSet::KeyReadF and the
// document, and checks: every value is UTF-8, holds no NUL and at most 1,023 bytes in the file's
// encoding; names match ignoring ASCII case and the blanks around them; a section appended after
// the arbitrary bytes is still found, a long value cut to 1,023 bytes; an existing file raises
// no Error event; the folder intake's one reading of the file gives the calibration and the
// failure that forty KeyReadF reads give.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/numeric_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/ini_text.h"
#include "fuzz/memory_limit.h"
#include "fuzz/utf8_validity.h"
#include "robot/cls_ini_set.h"
#include "robot/code_page.h"
#include "robot/fake_file_system.h"
#include "robot/folder_intake.h"
#include "robot/ini_document.h"

namespace kanbelogen::fuzz {
namespace {

constexpr std::size_t kValueBytes = 1023;
constexpr char kIniPath[] = "/robot/robot.ini";
constexpr char kAppendedSection[] = "KanbelogenFuzzProbe";

std::string Shouted(std::string_view text) {
  std::string shouted(text);
  for (char& c : shouted) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return shouted;
}

/// Reads probe through the settings class; Value must change only on success.
std::string ReadThroughClass(FakeFileSystem& fileSystem, const IniProbe& probe) {
  clsIniSet iniSet(fileSystem, "/app");
  int errors = 0;
  iniSet.OnError([&errors](std::string&) { ++errors; });
  std::string value = "unchanged";
  iniSet.KeyReadF(probe.section, probe.key, value, kIniPath);
  Check(errors == 0, "reading an existing file raises no Error event");
  Check(iniSet.IniFullPathFileName() == kIniPath, "KeyReadF keeps the path it was given");
  return value;
}

/// text with each U+FFFD, which stands for at least one undecodable byte, as one byte.
std::string WithReplacementsAsOneByte(std::string text) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  for (std::size_t at = text.find(kReplacement); at != std::string::npos;
       at = text.find(kReplacement, at + 1)) {
    text.replace(at, kReplacement.size(), "?");
  }
  return text;
}

void CheckValue(const std::optional<std::string>& value, TextEncoding encoding) {
  if (!value) return;
  Check(IsValidUtf8(*value), "a value reads as UTF-8");
  Check(value->find('\0') == std::string::npos, "a value ends at its first NUL");
  const TextEncoding lineEncoding =
      encoding == TextEncoding::kShiftJis ? TextEncoding::kShiftJis : TextEncoding::kUtf8;
  Check(EncodeFileText(WithReplacementsAsOneByte(*value), lineEncoding).size() <= kValueBytes,
        "a value keeps at most 1,023 bytes of the file's encoding");
}

void CheckProbe(const IniDocument& document, FakeFileSystem& fileSystem, const IniProbe& probe) {
  const std::optional<std::string> value = document.Read(probe.section, probe.key, kValueBytes);
  CheckValue(value, document.encoding());
  Check(ReadThroughClass(fileSystem, probe) == value.value_or(""),
        "KeyReadF gives the document's value, or the empty text when it is missing");
  const IniProbe shouted{Shouted(probe.section), Shouted(probe.key)};
  Check(document.Read(shouted.section, shouted.key, kValueBytes) == value,
        "names match ignoring ASCII letter case");
  Check(document.Read(" " + probe.section + "\t", "\t" + probe.key + " ", kValueBytes) == value,
        "names match ignoring the blanks around them");
}

bool HoldsIgnoringCase(std::string_view text, std::string_view piece) {
  return Shouted(text).find(Shouted(piece)) != std::string::npos;
}

/// A section written after the arbitrary bytes is found, with a value longer than the buffer.
void CheckAppendedSection(std::string_view bytes, std::size_t valueLength) {
  if (HoldsIgnoringCase(bytes, kAppendedSection)) return;
  const std::string value(valueLength, 'v');
  const std::string file = std::string(bytes) + "\r\n[" + kAppendedSection + "]\r\nkey = \"" +
                           value + "\"\r\nempty=\r\n";
  const IniDocument document(file);
  const std::optional<std::string> read = document.Read(kAppendedSection, "KEY", kValueBytes);
  Check(read.has_value(), "a section after any bytes is found");
  Check(*read == value.substr(0, kValueBytes), "a quoted value reads whole up to 1,023 bytes");
  Check(document.Read(kAppendedSection, "empty", kValueBytes) == std::string(),
        "an entry with nothing after = reads as the empty text");
  Check(!document.Read(kAppendedSection, "missing", kValueBytes), "a missing key reads as none");
}

/// The calibration of forty KeyReadF reads from the file at kIniPath, each value judged as the
/// intake judges it, up to the first that fails; and which section failed, if one did.
std::pair<RobotCalibration, std::optional<IntakeFailureKind>> ReadCalibrationThroughClass(
    FakeFileSystem& fileSystem) {
  clsIniSet iniSet(fileSystem, "/app");
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    std::string value;
    iniSet.KeyReadF("HomePosition", "M" + std::to_string(channel), value, kIniPath);
    if (!IsNumericText(value)) return {calibration, IntakeFailureKind::kBadHomePosition};
    calibration.home[channel] = value;
  }
  for (int channel = 0; channel < kChannelCount; ++channel) {
    std::string value;
    iniSet.KeyReadF("Direction", "M" + std::to_string(channel), value, kIniPath);
    if (value != "+" && value != "-") return {calibration, IntakeFailureKind::kBadDirection};
    calibration.direction[channel] = value;
  }
  return {calibration, std::nullopt};
}

void CheckIntakeReading(FakeFileSystem& fileSystem) {
  const auto [calibration, failure] = ReadCalibrationThroughClass(fileSystem);
  const FolderIntake intake = TakeInRobotFolder({"/robot"}, RobotCalibration{}, fileSystem);
  Check(intake.calibration == calibration,
        "the intake's one reading gives the calibration of forty KeyReadF reads");
  Check((intake.failure ? std::optional(intake.failure->kind) : std::nullopt) == failure,
        "the intake fails where forty KeyReadF reads fail");
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<IniProbe> probes;
  for (int k = 0; k < 2; ++k) {
    std::string section = input.ConsumeRandomLengthString(32);
    std::string key = input.ConsumeRandomLengthString(32);
    probes.push_back({std::move(section), std::move(key)});
  }
  const std::size_t valueLength = input.ConsumeIntegralInRange<std::size_t>(0, 5000);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  for (IniProbe& probe : ProbesOfFile(bytes, 8)) probes.push_back(std::move(probe));

  FakeFileSystem fileSystem;
  fileSystem.AddFile(kIniPath, bytes);
  const IniDocument document(bytes);
  Check(document.Bytes() == bytes, "a document keeps the file's bytes");
  for (const IniProbe& probe : probes) CheckProbe(document, fileSystem, probe);
  CheckAppendedSection(bytes, valueLength);
  CheckIntakeReading(fileSystem);
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
