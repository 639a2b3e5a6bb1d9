// Fuzzes the conversion with arbitrary script text and a calibration drawn from the input's last
// bytes, and checks what every conversion must leave, and the window's text of it in both modes:
// a failure that names an existing line with its exact text, or data tables with one row per pose
// and digital line, pose delays from 0 to 32767, and the same text in both modes apart from the
// wireless headers.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/channel_value_text.h"
#include "conversion/conversion.h"
#include "conversion/numeric_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"
#include "fuzz/utf8_validity.h"
#include "sketch/sketch_writer.h"
#include "sketch/window_conversion_for_test.h"

namespace kanbelogen::fuzz {
namespace {

// Separates lines both in the script and in the result text. A lone \r or \n does not end a line,
// so it stays part of the line's text.
constexpr std::string_view kCrLf = "\r\n";
// An index, not a count: a script of 32767 lines ends at index 32766 and stays within the limit,
// while one of 32768 lines reaches it.
constexpr int kMaxLineIndex = 32767;

// Compared byte for byte with the start of the wireless text. The text has one more line break in
// front of the block, which is not part of this constant, so each use adds "\r\n" itself.
constexpr std::string_view kHeaderBlock =
    "//無線用 ヘッダーコード\r\n"
    "byte m0[14]={15,90,39,19,0,255,255,255,255,255,255,255,255};\r\n"
    "byte m1[14]={15,90,39,19,1,255,255,255,255,255,255,255,255};\r\n"
    "byte m2[14]={15,90,39,19,2,255,255,255,255,255,255,255,255};\r\n"
    "//無線用 ヘッダーコード(デジタルアウト用)\r\n"
    "byte DGm0[14]={15,90,21,19,3,255,255,255,255,255,255,255,255};\r\n"
    "byte DGm1[14]={15,90,21,19,4,255,255,255,255,255,255,255,255};\r\n"
    "byte DGm2[14]={15,90,21,19,5,255,255,255,255,255,255,255,255};\r\n";

// Gives one line more than there are separators, so "a\r\n" yields "a" and an empty line, but an
// empty text yields no lines at all. The lines are views into text, which must outlive them. The
// separator must not be empty, or the search would never advance.
std::vector<std::string_view> SplitLines(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
}

// Lines that are empty, start with a blank or hold a title fall under kOther, which neither counts
// as a row nor may be named by a failure.
enum class LineKind { kPose, kDigital, kCommand, kEnd, kOther };

// Judges by the first character alone, in either letter case, so "9abc" is a pose line even though
// its rest may be malformed. Whether the line can be converted is left to the conversion under
// test.
LineKind KindOf(std::string_view line) {
  if (line.empty()) return LineKind::kOther;
  const char first = line.front();
  if (first >= '0' && first <= '9') return LineKind::kPose;
  if (first == 'D' || first == 'd') return LineKind::kDigital;
  if (first == 'W' || first == 'w' || first == 'S' || first == 's') return LineKind::kCommand;
  if (first == 'E' || first == 'e') return LineKind::kEnd;
  return LineKind::kOther;
}

/// What the counting pass sees: pose and digital lines before the first end line.
struct ScriptCounts {
  int poses = 0;
  int digitals = 0;
  int endIndex = -1;     ///< index of the first end line, -1 when none
  bool tooLong = false;  ///< no end line before line index 32767, which exists
};

// Predicts from the script alone what the conversion should produce, so that the checks do not
// rely on the conversion's own counts.
ScriptCounts CountScript(const std::vector<std::string_view>& lines) {
  ScriptCounts counts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Tested before the line's kind, so an end line at index 32767 itself comes too late: the
    // script is too long and endIndex stays -1.
    if (i == kMaxLineIndex) {
      counts.tooLong = true;
      return counts;
    }
    const LineKind kind = KindOf(lines[i]);
    if (kind == LineKind::kEnd) {
      counts.endIndex = static_cast<int>(i);
      return counts;
    }
    counts.poses += kind == LineKind::kPose;
    counts.digitals += kind == LineKind::kDigital;
  }
  return counts;
}

// Mixes ordinary homes with odd spellings of numbers: blanks around them, a bare leading or
// trailing point, very many digits. Two of the eight choices give a whole number from -300 to 400,
// which makes that form the likeliest.
std::string DrawHome(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
    case 1:
      return std::to_string(input.ConsumeIntegralInRange<int>(-300, 400));
    case 2:
      return std::to_string(input.ConsumeIntegralInRange<int>(0, 220)) + "." +
             std::to_string(input.ConsumeIntegral<uint16_t>());
    case 3:
      // A negative draw puts both signs in the text, as in " +-5. ", so this case also yields text
      // with a doubled sign.
      return " +" + std::to_string(input.ConsumeIntegral<int16_t>()) + ". ";
    case 4:
      return "\t-." + std::to_string(input.ConsumeIntegral<uint32_t>()) + "\t";
    case 5:
      // A home text with hundreds of digits is numeric text too; its value may not fit a double.
      return std::string(input.ConsumeIntegralInRange<std::size_t>(1, 400), '9');
    case 6:
      // With three zeros drawn this is "0.0005"; with forty it is 5e-41, a value so small that
      // writing it without an exponent takes many digits.
      return "0." + std::string(input.ConsumeIntegralInRange<std::size_t>(0, 40), '0') + "5";
    default:
      return std::to_string(input.ConsumeIntegral<int32_t>());
  }
}

// Each channel spends one byte on its choices: bit 0 decides whether a home is drawn, the
// remaining bits modulo 3 pick the direction. The byte 5 draws a home and, as 5 >> 1 is 2, sets
// "-". Once the input is used up the bytes read as 0, which leaves the remaining channels at their
// defaults.
RobotCalibration DrawCalibration(FuzzedDataProvider& input) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const uint8_t choice = input.ConsumeIntegral<uint8_t>();
    if (choice & 1) calibration.home[channel] = DrawHome(input);
    switch ((choice >> 1) % 3) {
      case 0:
        break;
      case 1:
        calibration.direction[channel] = "+";
        break;
      default:
        calibration.direction[channel] = "-";
        break;
    }
  }
  return calibration;
}

// Counts occurrences that do not overlap. The piece must not be empty, or the search would stay at
// one place for ever.
std::size_t CountOccurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// Accepts one spelling per number: "0", "12.5" and "-0.5" pass, while "-0", "007", "1.50", "5.",
// ".5", "+1" and "1e5" fail. The callers use it to show that no exponent, infinity or padding
// reaches the sketch.
bool IsPlainDecimal(std::string_view text) {
  if (text == "-0") return false;
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  // Without a point, find gives npos and substr takes the whole text, so a whole number goes
  // through the same digit checks.
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  if (whole.size() > 1 && whole.front() == '0') return false;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  return !fraction.empty() && fraction.find_first_not_of("0123456789") == std::string_view::npos &&
         fraction.back() != '0';
}

// The number in the message is the index counted from 0, so a failure on the script's first line
// reads 0.
std::string ExpectedMessage(int lineIndex, std::string_view line) {
  return "不適切な文字列を検出" + std::to_string(lineIndex) + "行目 \r\n" + std::string(line);
}

/// The title comment that every conversion past its early exits appends when line 0 is a title.
std::string TitleComment(const std::vector<std::string_view>& lines) {
  // Only a semicolon as the very first character makes a title; with a blank before it there is
  // none. ";walk" becomes "//walk" between two line breaks.
  if (lines.empty() || lines.front().empty() || lines.front().front() != ';') return "";
  return "\r\n//" + std::string(lines.front().substr(1)) + "\r\n";
}

// Needs a result whose failure is set. Works for both modes, as it leaves the text kept after a
// malformed line to CheckLeftAfterFailure.
void CheckFailure(const WindowConversion& result, const std::vector<std::string_view>& lines,
                  const ScriptCounts& counts) {
  const ConversionFailure& failure = *result.failure;
  // Must come before the line is looked up: Check aborts on a bad index, so the access below stays
  // in range.
  Check(failure.lineIndex >= 0 && static_cast<std::size_t>(failure.lineIndex) < lines.size(),
        "the failure names a line that exists");
  const std::string_view line = lines[failure.lineIndex];
  Check(failure.lineText == line, "the failure carries the named line's text");
  Check(failure.message == ExpectedMessage(failure.lineIndex, line),
        "the failure message names the line's index and text");
  Check(result.playback.empty() && result.servoFrames.empty() && result.digitalFrames.empty(),
        "a failed conversion plays nothing");
  // Returns early because the line at index 32767 may be of any kind, so the rule on malformed
  // kinds below does not apply to it.
  if (counts.tooLong) {
    Check(failure.lineIndex == kMaxLineIndex && result.resultText.empty(),
          "a script too long stops at line 32767 with nothing shown");
    return;
  }
  Check(counts.endIndex < 0 || failure.lineIndex < counts.endIndex,
        "the failure lies before the end line");
  const LineKind kind = KindOf(line);
  // Command lines stop the conversion too, when an S or W value lies beyond 16 bits.
  Check(kind == LineKind::kPose || kind == LineKind::kDigital || kind == LineKind::kCommand,
        "only pose, digital and command lines are malformed");
}

// Checks the delays twice, in the playback steps and in the written statements, since the text is
// produced separately from the steps.
void CheckDelays(const WindowConversion& result) {
  for (const PlaybackStep& step : result.playback) {
    switch (step.kind) {
      case PlaybackStep::Kind::kPose:
        Check(step.delay >= 0 && step.delay <= 32767, "every pose delay is 0 to 32767");
        break;
      case PlaybackStep::Kind::kDigital:
        Check(step.delay == 1, "a digital frame waits 1 ms");
        break;
      case PlaybackStep::Kind::kTimer:
        Check(step.delay != 0, "a timer statement is written only for a wait other than 0");
        break;
    }
  }
  // Only the tables and statements: the title comment may hold any text.
  std::string_view text = result.resultText;
  // Takes the last declaration, in case the title comment spells the same words earlier. It must
  // exist, as remove_prefix needs a valid length; CheckCompleted has counted it before it calls
  // this.
  text.remove_prefix(text.rfind("byte DGDatas["));
  for (std::size_t at = text.find("delay("); at != std::string_view::npos;
       at = text.find("delay(", at + 1)) {
    const std::size_t close = text.find(");", at);
    Check(close != std::string_view::npos, "every delay statement is closed");
    // "delay(" is six characters long: in "delay(1);" the close lies at 7, which leaves 7 - 0 - 6
    // = 1 character, the number.
    const std::string_view number = text.substr(at + 6, close - at - 6);
    // Comes before std::stol, which throws on text without a number and would silently ignore
    // trailing characters. A minus passes, because timer waits, unlike pose delays, are not held
    // to 0 or more.
    Check(IsPlainDecimal(number) && number.find('.') == std::string_view::npos,
          "a delay is a plain whole number");
    const long value = std::stol(std::string(number));
    Check(value >= -32768 && value <= 32767, "a delay is a 16-bit number");
  }
}

/// body is the result text after the header block and the title comment.
void CheckCompleted(const WindowConversion& result, std::string_view body,
                    const ScriptCounts& counts) {
  const std::size_t poses = static_cast<std::size_t>(counts.poses);
  const std::size_t digitals = static_cast<std::size_t>(counts.digitals);
  const std::string_view text = body;
  // Counted in the body only, since a title comment could hold this declaration too and spoil the
  // count.
  Check(CountOccurrences(text, "byte Datas[" + std::to_string(poses) + "][27] = {\r\n") == 1,
        "Datas declares one row per pose line");
  Check(CountOccurrences(text, "byte DGDatas[" + std::to_string(digitals) + "][9] = {\r\n") == 1,
        "DGDatas declares one row per digital line");
  // The leading line break ties the match to the start of a line. It belongs to the end of the row
  // or declaration before, so neighbouring rows are all counted.
  Check(CountOccurrences(text, "\r\n{253,26,6,1,") == poses, "Datas holds one row per pose line");
  Check(CountOccurrences(text, "\r\n{253,8,7,") == digitals,
        "DGDatas holds one row per digital line");
  Check(result.servoFrames.size() == poses && result.digitalFrames.size() == digitals,
        "one frame per pose line and per digital line");
  // Rebuilds the table from the frames, to be compared as a whole with the text further down.
  std::string rows;
  for (const ServoFrame& frame : result.servoFrames) {
    rows.append("{253,26,6,1,").append(std::to_string(frame.speedCode)).push_back(',');
    const std::array<double, kChannelCount> outputs = OutputValues(result, frame);
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const double output = outputs[channel];
      const std::string outputText = ChannelValueText(output);
      Check(IsPlainDecimal(outputText), "an output value is a plain decimal number");
      // Compared exactly, without tolerance: the text has to give back the very same double.
      Check(NumericTextValue(outputText) == output,
            "an output value is the number its text spells");
      const double value = frame.channelValues[channel];
      const std::string valueText = ChannelValueText(value);
      Check(IsPlainDecimal(valueText), "a channel value is a plain decimal number");
      Check(NumericTextValue(valueText) == value, "a channel value is the number its text spells");
      // A channel may be inverted as 221 - value, so 100 becomes 121, but 0 stays 0. The
      // difference goes through its text and back because the output must be the number as
      // spelled, not the raw result of the subtraction.
      Check(output == value ||
                (value != 0 && output == NumericTextValue(ChannelValueText(221 - value))),
            "an output value is the channel value or its inversion");
      rows.append(outputText).push_back(',');
    }
    rows.append("254},\r\n");
  }
  // 11 is the length of the searched text, line break included, so this is where the first row
  // begins. The search succeeds because the declaration was counted above.
  const std::size_t rowsStart = text.find("][27] = {\r\n") + 11;
  // The closing "} ;" right after the rows shows that no further row follows. The second substr
  // runs only when the rows match, which keeps its start within the text; otherwise it could
  // throw.
  Check(text.substr(rowsStart, rows.size()) == rows &&
            text.substr(rowsStart + rows.size(), 3) == "} ;",
        "the Datas rows show the frames' speed codes and output values");
  std::size_t playedPoses = 0;
  std::size_t playedDigitals = 0;
  for (const PlaybackStep& step : result.playback) {
    playedPoses += step.kind == PlaybackStep::Kind::kPose;
    playedDigitals += step.kind == PlaybackStep::Kind::kDigital;
  }
  Check(playedPoses == poses && playedDigitals == digitals,
        "every pose and digital line is played once");
  // The parenthesis in front of Datas keeps the pose count from including the DGDatas statements.
  Check(CountOccurrences(text, "Serial.write(Datas[") == poses &&
            CountOccurrences(text, "Serial.write(DGDatas[") == digitals,
        "the playback writes every frame once");
  CheckDelays(result);
}

/// The header block (wireless) and the title comment that begin the text of every conversion
/// that gets past its early exits.
std::string ExpectedPrefix(const std::vector<std::string_view>& lines, bool wireless) {
  std::string prefix = wireless ? "\r\n" + std::string(kHeaderBlock) : std::string();
  return prefix + TitleComment(lines);
}

// The order matters: failures first, then scripts without poses, whose text has no tables and no
// title comment, and only then the full check of a completed conversion.
void CheckOneMode(const WindowConversion& result, const std::vector<std::string_view>& lines,
                  const ScriptCounts& counts, bool wireless) {
  if (result.failure) {
    CheckFailure(result, lines, counts);
    return;
  }
  Check(!counts.tooLong, "a script too long never completes");
  if (counts.poses < 1) {
    // Digital lines alone are enough for the header block in wireless mode; in wired mode, or with
    // no digital lines either, the text stays empty.
    const bool headerOnly = wireless && counts.digitals > 0;
    Check(result.resultText == (headerOnly ? "\r\n" + std::string(kHeaderBlock) : std::string()),
          "a script without pose lines shows at most the header block");
    return;
  }
  const std::string prefix = ExpectedPrefix(lines, wireless);
  const std::string_view text = result.resultText;
  Check(text.substr(0, prefix.size()) == prefix,
        "the result begins with the header block (wireless) and the title comment");
  CheckCompleted(result, text.substr(prefix.size()), counts);
}

/// The wireless text with its header block and header statements taken out.
std::string WithoutWirelessHeaders(std::string_view wireless) {
  const std::string prefix = "\r\n" + std::string(kHeaderBlock);
  Check(wireless.substr(0, prefix.size()) == prefix, "wireless text begins with the header block");
  wireless.remove_prefix(prefix.size());
  std::string rest;
  rest.reserve(wireless.size());
  for (std::string_view line : SplitLines(wireless, kCrLf)) {
    // The title comment cannot be dropped by mistake, even if it quotes such a statement, because
    // its line begins with "//".
    const bool header = line.starts_with("Serial.write(m") || line.starts_with("Serial.write(DGm");
    if (!header) rest.append(line).append(kCrLf);
  }
  // Each kept line got a line break, one more than the original had, so the last is taken off. The
  // test for empty keeps the size from wrapping below zero when nothing follows the header block,
  // as after a failure in a script without a title.
  if (!rest.empty()) rest.resize(rest.size() - kCrLf.size());
  return rest;
}

// Also covers failed conversions of scripts with pose lines: both texts then come down to the
// title comment, or to nothing.
void CheckModesAgree(const WindowConversion& wired, const WindowConversion& wireless,
                     const ScriptCounts& counts) {
  if (wired.resultText.empty() && (counts.tooLong || counts.poses + counts.digitals == 0)) return;
  if (counts.poses < 1) return;  // the header alone; checked per mode
  Check(WithoutWirelessHeaders(wireless.resultText) == wired.resultText,
        "wireless text is the wired text with the header block and header statements added");
}

/// A conversion stopped by a malformed line keeps exactly what it appended before the line.
void CheckLeftAfterFailure(const WindowConversion& result,
                           const std::vector<std::string_view>& lines, const ScriptCounts& counts,
                           bool wireless) {
  // A script too long is left out because it shows nothing, not even the prefix; CheckFailure has
  // tested that.
  if (!result.failure || counts.tooLong) return;
  Check(result.resultText == ExpectedPrefix(lines, wireless),
        "a malformed line leaves the header block (wireless) and the title comment alone");
}

// Derives the expected counts from the script, converts it once and checks the text of both modes,
// each alone before the two are compared.
void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The calibration comes from the input's end, the script from the rest: a seed script keeps
  // its text and only its last bytes steer the calibration.
  const RobotCalibration calibration = DrawCalibration(input);
  // Takes all that is left, so the calibration has to be drawn first. The lines below are views
  // into this string, which therefore stays alive and unchanged to the end.
  const std::string script = input.ConsumeRemainingBytesAsString();
  const std::vector<std::string_view> lines = SplitLines(script, kCrLf);
  const ScriptCounts counts = CountScript(lines);

  // Both texts are written from this one conversion, so a difference between the modes can only
  // come from the writing.
  const ConversionResult converted = ConvertMotion(script, calibration);
  const WindowConversion wired{converted, WriteResultText(converted, ConversionMode::kWired)};
  const WindowConversion wireless{converted, WriteResultText(converted, ConversionMode::kWireless)};
  CheckOneMode(wired, lines, counts, false);
  CheckOneMode(wireless, lines, counts, true);
  CheckLeftAfterFailure(wired, lines, counts, false);
  CheckLeftAfterFailure(wireless, lines, counts, true);
  CheckModesAgree(wired, wireless, counts);
  // Arbitrary input is often not UTF-8, and its lines are copied into titles and messages as they
  // are, so the result is held to UTF-8 only when the script is.
  if (IsValidUtf8(script)) {
    Check(IsValidUtf8(wired.resultText) && IsValidUtf8(wireless.resultText),
          "UTF-8 script text gives UTF-8 result text");
  }
}

}  // namespace
}  // namespace kanbelogen::fuzz

// The entry point libFuzzer calls for each input. A broken invariant never returns here, as Check
// aborts the process; the memory check runs after FuzzOne has released its strings and tables.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
