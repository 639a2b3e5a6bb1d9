// Scripts that no robot folder holds but a user can paste: far too many lines, a 10 MB line, NUL
// characters, broken UTF-8, and a calibration with absurd home values. Each case states what the
// user sees in the result box or in the message box, and that nothing else came out.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/channel_value_text.h"
#include "conversion/conversion.h"
#include "sketch/window_conversion_for_test.h"

namespace kanbelogen {
namespace {

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

/// count lines made by line(index), joined with CR LF.
template <typename MakeLine>
std::string ScriptOf(int count, MakeLine line) {
  std::string script;
  for (int index = 0; index < count; ++index) {
    if (index > 0) script += "\r\n";
    script += line(index);
  }
  return script;
}

std::string PoseLine(int index) {
  return std::to_string(index % 20) + "+" + std::to_string(index % 130);
}

std::string MalformedMessage(int lineIndex, std::string_view line) {
  return "不適切な文字列を検出" + std::to_string(lineIndex) + "行目 \r\n" + std::string(line);
}

std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

void ExpectPoseDelaysInRange(const ConversionResult& result) {
  for (const PlaybackStep& step : result.playback) {
    if (step.kind != PlaybackStep::Kind::kPose) continue;
    ASSERT_GE(step.delay, 0) << "pose line " << step.lineIndex;
    ASSERT_LE(step.delay, 32767) << "pose line " << step.lineIndex;
  }
}

// --- Far too many lines -------------------------------------------------------------------------

struct LongScriptCase {
  const char* name;
  int lines;
};

class TooManyLines : public ::testing::TestWithParam<LongScriptCase> {};

// The user sees the malformed-line message naming line 32767 with its text, and an empty result;
// no table appears.
TEST_P(TooManyLines, StopsAtLine32767WithTheMessageAndAnEmptyResult) {
  const std::string script = ScriptOf(GetParam().lines, PoseLine);
  for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
    const WindowConversion result = ConvertInMode(script, RobotCalibration{}, mode);
    ASSERT_TRUE(result.failure) << "mode " << static_cast<int>(mode);
    EXPECT_EQ(result.failure->lineIndex, 32767);
    EXPECT_EQ(result.failure->lineText, PoseLine(32767));
    EXPECT_EQ(result.failure->message, MalformedMessage(32767, PoseLine(32767)));
    EXPECT_EQ(result.resultText, "");
    EXPECT_TRUE(result.servoFrames.empty() && result.playback.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, TooManyLines,
                         ::testing::Values(LongScriptCase{"lines32768", 32768},
                                           LongScriptCase{"lines40000", 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

// 32,767 pose lines are the most a script may hold: every one becomes a Datas row and a frame.
TEST(HostileScript, The32767LineScriptConvertsWhole) {
  const std::string script = ScriptOf(32767, PoseLine);
  const WindowConversion result =
      ConvertInMode(script, RobotCalibration{}, ConversionMode::kWireless);
  ASSERT_FALSE(result.failure) << result.failure->message.substr(0, 80);
  EXPECT_EQ(Count(result.resultText, "byte Datas[32767][27] = {\r\n"), 1u);
  EXPECT_EQ(Count(result.resultText, "byte DGDatas[0][9] = {\r\n"), 1u);
  EXPECT_EQ(Count(result.resultText, "\r\n{253,26,6,1,"), 32767u);
  EXPECT_EQ(Count(result.resultText, "Serial.write(Datas["), 32767u);
  EXPECT_EQ(result.servoFrames.size(), 32767u);
  EXPECT_NE(result.resultText.find("Serial.write(Datas[32766],26);\r\n"), std::string::npos);
  ExpectPoseDelaysInRange(result);
}

// An end line early in a 40,000-line script ends it: the lines after it are never read, however
// many and however malformed.
TEST(HostileScript, AnEndLineEndsA40000LineScript) {
  const std::string script = ScriptOf(40000, [](int index) {
    if (index == 3) return std::string("E");
    return index < 3 ? PoseLine(index) : std::string("0+20,5");
  });
  const WindowConversion result = ConvertInMode(script, RobotCalibration{}, ConversionMode::kWired);
  ASSERT_FALSE(result.failure);
  EXPECT_EQ(Count(result.resultText, "byte Datas[3][27] = {\r\n"), 1u);
  EXPECT_EQ(result.playback.size(), 3u);
}

// --- A 10 MB line -------------------------------------------------------------------------------

// A 10 MB title becomes one 10 MB comment line; the tables follow it unchanged.
TEST(HostileScript, A10MegabyteTitleBecomesOneCommentLine) {
  const std::string title(kTenMegabytes, 'x');
  const std::string script = ";" + title + "\r\n0+20\r\nE";
  const WindowConversion result = ConvertInMode(script, RobotCalibration{}, ConversionMode::kWired);
  ASSERT_FALSE(result.failure);
  EXPECT_TRUE(
      result.resultText.starts_with("\r\n//" + title + "\r\n\r\n//制御用 データコード\r\n"));
  EXPECT_EQ(Count(result.resultText, "\r\n{253,26,6,1,15,20,"), 1u);
}

// A 10 MB pose line of 2.6 million fields is one pose; its last field for a channel wins.
TEST(HostileScript, A10MegabytePoseLineIsOnePose) {
  std::string line;
  while (line.size() < kTenMegabytes) line += "0+1,";
  line += "0+7";
  const WindowConversion result = ConvertInMode(line, RobotCalibration{}, ConversionMode::kWired);
  ASSERT_FALSE(result.failure);
  ASSERT_EQ(result.servoFrames.size(), 1u);
  EXPECT_EQ(ChannelValueText(OutputValues(result, result.servoFrames[0])[0]), "7");
  EXPECT_EQ(Count(result.resultText, "byte Datas[1][27] = {\r\n"), 1u);
}

// A 10 MB line that begins with a digit but holds no sign is malformed: the message carries the
// whole line, and the result text stays empty (wired, no title).
TEST(HostileScript, A10MegabyteMalformedLineIsNamedWhole) {
  const std::string line = "1" + std::string(kTenMegabytes, '9');
  const WindowConversion result = ConvertInMode(line, RobotCalibration{}, ConversionMode::kWired);
  ASSERT_TRUE(result.failure);
  EXPECT_EQ(result.failure->lineIndex, 0);
  EXPECT_EQ(result.failure->message.size(), MalformedMessage(0, line).size());
  EXPECT_TRUE(result.failure->message == MalformedMessage(0, line));
  EXPECT_EQ(result.resultText, "");
}

// --- NUL characters and broken UTF-8 ------------------------------------------------------------

struct OddLineCase {
  const char* name;
  std::string line;      ///< line 1 of the script, between a pose line and the end line
  bool malformed;        ///< the user sees the message naming line 1 and this line
  std::string rowValue;  ///< otherwise: channel 0's value in the second Datas row ("" = no row)
};

class OddCharacters : public ::testing::TestWithParam<OddLineCase> {};

TEST_P(OddCharacters, AreOrdinaryCharactersOfTheirLine) {
  const OddLineCase& c = GetParam();
  const std::string script = "0+5\r\n" + c.line + "\r\nE";
  const WindowConversion result = ConvertInMode(script, RobotCalibration{}, ConversionMode::kWired);
  if (c.malformed) {
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->lineIndex, 1);
    EXPECT_EQ(result.failure->lineText, c.line);
    EXPECT_EQ(result.failure->message, MalformedMessage(1, c.line));
    EXPECT_EQ(result.resultText, "");
    return;
  }
  ASSERT_FALSE(result.failure) << result.failure->message;
  if (c.rowValue.empty()) {
    EXPECT_EQ(result.servoFrames.size(), 1u);
    return;
  }
  ASSERT_EQ(result.servoFrames.size(), 2u);
  EXPECT_EQ(ChannelValueText(OutputValues(result, result.servoFrames[1])[0]), c.rowValue);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OddCharacters,
    ::testing::Values(
        // An offset with a NUL in it is not numeric: the channel becomes 0.
        OddLineCase{"NulInOffset", std::string("0+2\0", 4), false, "0"},
        // A channel text with a NUL in it is not numeric: the line is malformed.
        OddLineCase{"NulInChannel", std::string("0\0+2", 4), true, ""},
        // A line that starts with NUL is an ignored line.
        OddLineCase{"NulFirst",
                    std::string("\0"
                                "0+9",
                                4),
                    false, ""},
        // The state character of a digital field may not be NUL.
        OddLineCase{"NulDigitalState", std::string("D0=\0", 4), true, ""},
        // A byte that starts no UTF-8 character counts as one character of its own.
        OddLineCase{"StrayByteAsOutput", "D\xFF=1", true, ""},
        OddLineCase{"StrayByteBeforeOutput",
                    "\xFF"
                    "D0=1",
                    false, ""},
        OddLineCase{"CutCharacterInOffset", "0+1\xE3\x81", false, "0"},
        // "あ" is one character: the output number stands after it.
        OddLineCase{"JapaneseFirstCharacter", "Dあ0=1", true, ""},
        OddLineCase{"LoneCrInsideLine", "0+3\r0+4", false, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Broken UTF-8 in the title is carried into the comment byte for byte, nothing dropped or added.
TEST(HostileScript, BrokenUtf8TitleIsCarriedAsIs) {
  const std::string title("\xE3\x81\xFF\xC0\xAF\x00 end", 10);
  const std::string script = ";" + title + "\r\n0+1";
  const WindowConversion result = ConvertInMode(script, RobotCalibration{}, ConversionMode::kWired);
  ASSERT_FALSE(result.failure);
  EXPECT_TRUE(result.resultText.starts_with("\r\n//" + title + "\r\n"));
}

// --- Absurd calibrations ------------------------------------------------------------------------

// A home position of 400 nines is numeric text, so the intake lets it through. The channel
// values and delays stay plain numbers: no "inf", no exponent, no delay beyond 32767.
TEST(HostileScript, AHomePositionBeyondDoubleStaysAPlainNumber) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel] = std::string(400, '9');
    calibration.direction[channel] = channel % 2 ? "-" : "+";
  }
  const std::string script = "0-5,1-5\r\n0+5,1+5\r\n0-1\r\nE";
  const WindowConversion result = ConvertInMode(script, calibration, ConversionMode::kWired);
  ASSERT_FALSE(result.failure);
  ASSERT_EQ(result.servoFrames.size(), 3u);
  for (const ServoFrame& frame : result.servoFrames) {
    for (double number : OutputValues(result, frame)) {
      const std::string value = ChannelValueText(number);
      ASSERT_FALSE(value.empty());
      EXPECT_EQ(value.find_first_not_of("-0123456789."), std::string::npos) << value;
    }
  }
  EXPECT_EQ(ChannelValueText(OutputValues(result, result.servoFrames[1])[0]), "220");
  ExpectPoseDelaysInRange(result);
}

}  // namespace
}  // namespace kanbelogen
