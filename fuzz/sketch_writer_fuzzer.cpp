// Fuzzes the sketch writer with arbitrary scripts in both modes and every combination of its
// options (a whole sketch with a baud rate, a name prefix, tables in program memory), and checks:
// with every option off the text is the window's result text; whatever the options, the data
// rows, the frames sent (array, row and length, in order) and the delays are those of the
// window's text; the delays are the playback steps' delays; every array and the flash sender
// carry the prefix; tables are in program memory exactly with the flash option, and then only
// the flash sender sends them; a whole sketch starts at its text, opens the serial port at the
// baud rate in setup() and plays the motion in loop(); apart from the title comment, which comes
// right before the tables, every line ends with CR LF.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen::fuzz {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kSend = "Serial.write(";
constexpr std::string_view kFlashSend = "SendFromFlash(";

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(kCrLf, start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + kCrLf.size();
  }
  return lines;
}

std::string_view WithoutIndent(std::string_view line) {
  while (line.starts_with(' ')) line.remove_prefix(1);
  return line;
}

/// The generated part of a sketch text: all but the title comment, whose text is the script's
/// and may hold anything, stray line ends included. The title comment is the one right before
/// the tables' comment.
std::string Generated(std::string_view text, std::optional<std::string_view> title) {
  if (!title) return std::string(text);
  const std::string comment = "//" + std::string(*title) + "\r\n";
  const std::size_t at = text.find(comment + "\r\n//制御用 データコード\r\n");
  Check(at != std::string_view::npos, "the title comment comes right before the tables");
  return std::string(text.substr(0, at)) + std::string(text.substr(at + comment.size()));
}

/// What a text plays and holds, the same whatever the options: every statement with the flash
/// sender's name made Serial.write's, every delay, and every data row.
struct Played {
  std::vector<std::string> statements;
  std::vector<std::string> rows;
  std::vector<int> delays;
  int directSends = 0;  ///< Serial.write of an array, outside the flash sender
};

Played PlayedBy(std::string_view text, const std::string& prefix) {
  Played played;
  const std::string flashSend = prefix + std::string(kFlashSend);
  for (std::string_view line : Lines(text)) {
    line = WithoutIndent(line);
    if (line.starts_with("{253,")) {
      played.rows.emplace_back(line);
    } else if (line.starts_with("delay(")) {
      played.statements.emplace_back(line);
      played.delays.push_back(std::stoi(std::string(line.substr(6))));
    } else if (line.starts_with("Serial.write(pgm_read_byte(")) {
      continue;  // inside the flash sender
    } else if (line.starts_with(kSend)) {
      played.statements.emplace_back(line);
      ++played.directSends;
    } else if (line.starts_with(flashSend) && line.ends_with(");")) {
      played.statements.push_back(std::string(kSend) + std::string(line.substr(flashSend.size())));
    }
  }
  return played;
}

/// The statements with the prefix taken from the name of every array sent.
std::vector<std::string> Unprefixed(const std::vector<std::string>& statements,
                                    const std::string& prefix) {
  std::vector<std::string> result;
  for (const std::string& statement : statements) {
    if (!statement.starts_with(kSend)) {
      result.push_back(statement);
      continue;
    }
    const std::string arguments = statement.substr(kSend.size());
    Check(arguments.starts_with(prefix), "every array sent carries the prefix");
    result.push_back(std::string(kSend) + arguments.substr(prefix.size()));
  }
  return result;
}

void CheckDeclarations(std::string_view text, const SketchOptions& options) {
  for (std::string_view line : Lines(text)) {
    const bool constant = line.starts_with("const byte ");
    if (!constant && !line.starts_with("byte ")) continue;
    Check(constant == options.flash, "arrays are constant exactly with the flash option");
    line.remove_prefix(constant ? 11 : 5);
    Check(line.starts_with(options.prefix), "every array carries the prefix");
    Check((line.find(" PROGMEM") != std::string_view::npos) == options.flash,
          "arrays are in program memory exactly with the flash option");
  }
}

void CheckFrame(std::string_view text, const SketchOptions& options) {
  const bool whole = text.find("\r\nvoid setup() {\r\n") != std::string_view::npos;
  Check(whole == options.sketch, "a whole sketch has setup() exactly with the sketch option");
  if (!options.sketch) return;
  Check(!text.starts_with(kCrLf), "a whole sketch starts at its text");
  const std::string begin = "\r\n  Serial.begin(" + std::to_string(options.baud.value_or(0)) +
                            ");\r\n}\r\n\r\nvoid loop() {\r\n";
  Check(text.find(begin) != std::string_view::npos, "setup() opens the port at the baud rate");
  Check(text.ends_with("\r\n}\r\n"), "a whole sketch ends with the end of loop()");
}

// Apart from the title, the text holds only CR LF line ends.
void CheckLineEnds(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') Check(i > 0 && text[i - 1] == '\r', "every LF follows a CR");
    if (text[i] == '\r')
      Check(i + 1 < text.size() && text[i + 1] == '\n', "every CR precedes an LF");
  }
}

std::string DrawPrefix(FuzzedDataProvider& input) {
  static constexpr char kFirst[] = "abcxyzABCXYZ_";
  static constexpr char kRest[] = "abcxyzABCXYZ_0123456789";
  const int length = input.ConsumeIntegralInRange<int>(0, 6);
  std::string prefix;
  for (int i = 0; i < length; ++i) {
    prefix += i == 0 ? kFirst[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kFirst - 2)]
                     : kRest[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kRest - 2)];
  }
  return prefix;
}

RobotCalibration DrawCalibration(FuzzedDataProvider& input) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (input.ConsumeBool()) calibration.home[channel] = std::to_string(60 + channel);
    if (input.ConsumeBool()) calibration.direction[channel] = channel % 2 == 0 ? "+" : "-";
  }
  return calibration;
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const ConversionMode mode =
      input.ConsumeBool() ? ConversionMode::kWireless : ConversionMode::kWired;
  const uint32_t baud = input.ConsumeIntegral<uint32_t>();
  const std::string prefix = DrawPrefix(input);
  const RobotCalibration calibration = DrawCalibration(input);
  const std::string script = input.ConsumeRemainingBytesAsString();

  const ConversionResult result = ConvertMotion(script, calibration);
  if (result.failure || result.playback.empty()) return;  // the writer's precondition
  const std::optional<std::string_view> title = result.title;
  const std::string window = WriteSketchText(result, mode, SketchOptions{});
  Check(window == WriteResultText(result, mode),
        "with every option off the text is the window's text");
  const Played plain = PlayedBy(Generated(window, title), "");
  Check(plain.delays.size() == result.playback.size(), "one delay for each playback step");
  for (std::size_t i = 0; i < plain.delays.size(); ++i) {
    Check(plain.delays[i] == result.playback[i].delay, "each delay is its step's delay");
  }

  for (int combination = 0; combination < 8; ++combination) {
    SketchOptions options;
    options.sketch = (combination & 1) != 0;
    options.flash = (combination & 2) != 0;
    if ((combination & 4) != 0) options.prefix = prefix;
    if (options.sketch) options.baud = baud;
    const std::string written = WriteSketchText(result, mode, options);
    CheckFrame(written, options);
    const std::string text = Generated(written, title);
    const Played played = PlayedBy(text, options.prefix);
    Check(played.rows == plain.rows, "the options never change a data row");
    Check(played.delays == plain.delays, "the options never change a delay");
    Check(Unprefixed(played.statements, options.prefix) == plain.statements,
          "the options never change what is sent, in which order");
    Check(!options.flash || played.directSends == 0, "in program memory, only the sender sends");
    CheckDeclarations(text, options);
    CheckLineEnds(text);
  }
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
