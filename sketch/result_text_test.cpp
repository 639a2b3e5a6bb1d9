/*
 * Checks the whole result text of a conversion, together with the frames, speed codes, playback
 * steps and failure behind it. The tests pass a script and a calibration to ConvertInMode and
 * compare resultText, either in full or through ServoRows and DigitalRows, which cut out the table
 * bodies so that ServoRow and RowsText can spell the expected rows. The text has a fixed order:
 * header block in wireless mode, title comment, servo table, digital table, playback block. How
 * far it gets depends on the script: a malformed line leaves at most the first two, and a script
 * past the line limit leaves nothing.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "conversion/channel_value_text.h"
#include "conversion/conversion.h"
#include "conversion/conversion_for_test.h"
#include "conversion/crlf_text_for_test.h"
#include "conversion/numeric_text.h"
#include "sketch/sketch_writer.h"
#include "sketch/window_conversion_for_test.h"

namespace kanbelogen {
namespace {

// Each array has room for 14 bytes but lists 13, the number that the playback statements send.
const std::string_view kWirelessHeader[] = {
    "//無線用 ヘッダーコード",
    "byte m0[14]={15,90,39,19,0,255,255,255,255,255,255,255,255};",
    "byte m1[14]={15,90,39,19,1,255,255,255,255,255,255,255,255};",
    "byte m2[14]={15,90,39,19,2,255,255,255,255,255,255,255,255};",
    "//無線用 ヘッダーコード(デジタルアウト用)",
    "byte DGm0[14]={15,90,21,19,3,255,255,255,255,255,255,255,255};",
    "byte DGm1[14]={15,90,21,19,4,255,255,255,255,255,255,255,255};",
    "byte DGm2[14]={15,90,21,19,5,255,255,255,255,255,255,255,255};",
};

/// The header block as the wireless conversion appends it: CR LF, then each line with CR LF.
std::string WirelessHeaderAppend() {
  std::string text = "\r\n";
  for (std::string_view line : kWirelessHeader) text.append(line).append("\r\n");
  return text;
}

// Holds the expected text in pieces, because both modes share tables_: wireless mode adds the
// header block in front and a header write before each frame, and changes nothing in the rows or
// the delays.
class WaveExample : public ::testing::Test {
 protected:
  const std::string script_ = WaveExampleScript();
  const RobotCalibration calibration_ = WaveExampleCalibration();

  // Lines 1 to 13 of the result text before the playback block.
  const std::string tables_ = Join({
      "",
      "//Wave",
      "",
      "//制御用 データコード",
      "byte Datas[2][27] = {",
      "{253,26,6,1,9,110,91,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,254},",
      "{253,26,6,1,9,110,220,0,95,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,254},",
      "} ;",
      "//制御用 データコード(デジタルアウト用)",
      "byte DGDatas[2][9] = {",
      "{253,8,7,1,0,1,0,254},",
      "{253,8,7,1,0,0,0,254},",
      "} ;",
  });
  // Pose 0 at code 9: 70 / 2 * 15 = 525. Pose 1: travels 0, 129, 0, 95, so 129 / 2 * 15 = 967.5,
  // written 968.
  const std::string wiredPlayback_ = Statements({
      "Serial.write(Datas[0],26);",
      "delay(525);",
      "delay(500); //タイマー",
      "Serial.write(Datas[1],26);",
      "delay(968);",
      "Serial.write(DGDatas[0],8);",
      "delay(1);",
      "Serial.write(DGDatas[1],8);",
      "delay(1);",
  });
  const std::string wirelessPlayback_ = Statements({
      "Serial.write(m0,13);",
      "Serial.write(Datas[0],26);",
      "delay(525);",
      "delay(500); //タイマー",
      "Serial.write(m1,13);",
      "Serial.write(Datas[1],26);",
      "delay(968);",
      "Serial.write(DGm0,13);",
      "Serial.write(DGDatas[0],8);",
      "delay(1);",
      "Serial.write(DGm1,13);",
      "Serial.write(DGDatas[1],8);",
      "delay(1);",
  });
};

TEST_F(WaveExample, WiredModeGivesTheTablesThenThePlaybackBlock) {
  const WindowConversion result = ConvertInMode(script_, calibration_, ConversionMode::kWired);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.resultText, tables_ + "\r\n\r\n" + wiredPlayback_);
}

TEST_F(WaveExample, WirelessModePutsTheHeaderBlockFirstAndHeadersBeforeEachFrame) {
  const WindowConversion result = ConvertInMode(script_, calibration_, ConversionMode::kWireless);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.resultText, WirelessHeaderAppend() + tables_ + "\r\n\r\n" + wirelessPlayback_);
}

// Channels 0, 1, 2 home 110, 120, 100, all directions "+".
class PlaybackExample : public ::testing::Test {
 protected:
  PlaybackExample() : calibration_(Calibration("90", "+")) {
    calibration_.home[0] = "110";
    calibration_.home[1] = "120";
    calibration_.home[2] = "100";
  }

  // Offsets count from home, so the rows can be checked by hand: 0+10 gives 120, 1-20 gives 100,
  // 0-15 gives 95, 2+40 gives 140 and 1-28 gives 92. A channel that a pose line does not name
  // keeps its value, as channel 1 keeps 100 in the second row, and one that no line has named yet
  // is 0.
  const std::string script_ =
      Join({";wave", "S20", "0+10,1-20", "W500", "0-15,2+40", "D0=1", "S1", "1-28", "E", "0+0"});
  RobotCalibration calibration_;
  const std::string tables_ = Join({
      "",
      "//wave",
      "",
      "//制御用 データコード",
      "byte Datas[3][27] = {",
      "{253,26,6,1,11,120,100,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,254},",
      "{253,26,6,1,11,95,100,140,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,254},",
      "{253,26,6,1,4,95,92,140,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,254},",
      "} ;",
      "//制御用 データコード(デジタルアウト用)",
      "byte DGDatas[1][9] = {",
      "{253,8,7,1,0,0,0,254},",
      "} ;",
  });
};

// S20 gives code 11 and S1 code 4. The first pose is timed on a travel of 70: 70 / 4 * 15 = 262.5,
// written 262, since a half goes to the even number. After that the largest travel counts: channel
// 2 goes from 0 to 140, and 140 / 4 * 15 = 525; then channel 1 goes from 100 to 92 at code 4, and
// 8 * 5 * 15 = 600.
TEST_F(PlaybackExample, WiredBlockHasNineStatements) {
  const WindowConversion result = ConvertInMode(script_, calibration_, ConversionMode::kWired);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.resultText, tables_ + "\r\n\r\n" +
                                   Statements({
                                       "Serial.write(Datas[0],26);",
                                       "delay(262);",
                                       "delay(500); //タイマー",
                                       "Serial.write(Datas[1],26);",
                                       "delay(525);",
                                       "Serial.write(DGDatas[0],8);",
                                       "delay(1);",
                                       "Serial.write(Datas[2],26);",
                                       "delay(600);",
                                   }));
  ASSERT_EQ(result.servoFrames.size(), 3u);
  EXPECT_EQ(Texts(result.servoFrames[0].channelValues), Row({"120", "100", "0"}));
  EXPECT_EQ(Texts(result.servoFrames[1].channelValues), Row({"95", "100", "140"}));
  EXPECT_EQ(Texts(result.servoFrames[2].channelValues), Row({"95", "92", "140"}));
  EXPECT_EQ(SpeedCodes(result), (std::vector<int16_t>{11, 11, 4}));
}

// Four frames, three of poses and one digital, bring four header writes on top of the nine wired
// statements.
TEST_F(PlaybackExample, WirelessBlockHasThirteenStatements) {
  const WindowConversion result = ConvertInMode(script_, calibration_, ConversionMode::kWireless);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.resultText, WirelessHeaderAppend() + tables_ + "\r\n\r\n" +
                                   Statements({
                                       "Serial.write(m0,13);",
                                       "Serial.write(Datas[0],26);",
                                       "delay(262);",
                                       "delay(500); //タイマー",
                                       "Serial.write(m1,13);",
                                       "Serial.write(Datas[1],26);",
                                       "delay(525);",
                                       "Serial.write(DGm0,13);",
                                       "Serial.write(DGDatas[0],8);",
                                       "delay(1);",
                                       "Serial.write(m2,13);",
                                       "Serial.write(Datas[2],26);",
                                       "delay(600);",
                                   }));
  EXPECT_EQ(SpeedCodes(result), (std::vector<int16_t>{11, 11, 4}));
}

/// The lines of the data tables a conversion appends, for scripts whose tables tests build.
std::string ServoRow(int code, std::initializer_list<std::string_view> first) {
  std::string row = "{253,26,6,1," + std::to_string(code) + ",";
  std::size_t channel = 0;
  for (std::string_view value : first) {
    row.append(value).push_back(',');
    ++channel;
  }
  // Channels the caller leaves out are written as 0, so a test names just the leading channels it
  // is about, and ServoRow(15, {}) is a row with every channel at 0.
  for (; channel < kChannelCount; ++channel) row.append("0,");
  return row + "254},";
}

/// The text between "byte Datas[..] = {" and its closing "} ;": the servo rows.
std::string ServoRows(const std::string& resultText) {
  const std::size_t open = resultText.find("][27] = {\r\n");
  const std::size_t close = resultText.find("} ;", open);
  // npos must be caught here: npos + 11 wraps around to 10, and the cut would start in unrelated
  // text. 11 is the length of the opening text with its CR LF.
  if (open == std::string::npos || close == std::string::npos) return "(no table)";
  return resultText.substr(open + 11, close - open - 11);
}

std::string DigitalRows(const std::string& resultText) {
  const std::size_t open = resultText.find("][9] = {\r\n");
  // The search for the end starts at the digital table's own opening, so the "} ;" that closes the
  // servo table before it is not taken.
  const std::size_t close = resultText.find("} ;", open);
  if (open == std::string::npos || close == std::string::npos) return "(no table)";
  return resultText.substr(open + 10, close - open - 10);
}

std::string RowsText(std::initializer_list<std::string> rows) {
  std::string text;
  for (const std::string& row : rows) text.append(row).append("\r\n");
  return text;
}

struct EarlyExitCase {
  std::string script;
  ConversionMode mode;
  std::string resultText;
};

TEST(WriteResultText, StopsEarlyWithoutPoseLines) {
  const std::string header = WirelessHeaderAppend();
  // With no pose line there are no tables, no playback and no title comment, and that is not a
  // failure. In wireless mode a digital line before the end line still brings the header block, as
  // in ;t, D0=1, E, 0+20; with neither kind of line the text is empty. The line " 0+20" begins
  // with a space and so is no pose line. Digital frames are dropped too: D0=1 alone leaves
  // digitalFrames empty.
  const EarlyExitCase cases[] = {
      {"", ConversionMode::kWired, ""},
      {"", ConversionMode::kWireless, ""},
      {Join({";title", "S10", "W500", "", " 0+20"}), ConversionMode::kWireless, ""},
      {Join({"E", "0+20", "D0=1"}), ConversionMode::kWireless, ""},
      {Join({"e", "0+20"}), ConversionMode::kWired, ""},
      {Join({"D0=1", "D1=1"}), ConversionMode::kWired, ""},
      {Join({"D0=1", "D1=1"}), ConversionMode::kWireless, header},
      {Join({";t", "D0=1", "E", "0+20"}), ConversionMode::kWireless, header},
      {Join({"D0=x"}), ConversionMode::kWireless, header},
  };
  for (const EarlyExitCase& c : cases) {
    const WindowConversion result = ConvertInMode(c.script, {}, c.mode);
    const std::string label =
        testing::PrintToString(c.script) + " mode " + std::to_string(static_cast<int>(c.mode));
    EXPECT_EQ(result.resultText, c.resultText) << label;
    EXPECT_FALSE(result.failure.has_value()) << label;
    EXPECT_TRUE(result.servoFrames.empty() && result.digitalFrames.empty() &&
                result.playback.empty())
        << label;
  }
}

TEST(WriteResultText, WritesTheTitleCommentOnlyForASemicolonOnLineZero) {
  const std::pair<std::string, std::string> cases[] = {
      {Join({";", "0+1"}), "\r\n//\r\n\r\n//制御用"},
      {Join({";ウェーブ ;x", "0+1"}), "\r\n//ウェーブ ;x\r\n\r\n//制御用"},
      {Join({"0+1", ";late"}), "\r\n//制御用"},
      {Join({"", ";late", "0+1"}), "\r\n//制御用"},
      {Join({" ;x", "0+1"}), "\r\n//制御用"},
  };
  for (const auto& [script, start] : cases) {
    const WindowConversion result = ConvertInMode(script, {}, ConversionMode::kWired);
    EXPECT_TRUE(result.resultText.starts_with(start)) << testing::PrintToString(result.resultText);
  }
}

struct MalformedCase {
  std::vector<std::string_view> lines;
  int16_t lineIndex;
};

// What the conversion keeps when a line stops it: the header block (wireless) and the title
// comment, never part of the tables, and no playback block.
TEST(WriteResultText, AMalformedLineStopsWithTheMessageAndKeepsOnlyWhatCameBefore) {
  // The first cases break the shape of a line: a field without + or -, an empty field after a
  // comma, a colon in place of =. D4 fails because the outputs run from 0 to 3. Among the range
  // cases, channel 20 lies past the last one and 19.5 rounds to it, while 32768 and -32769 fall
  // just outside int16_t.
  const MalformedCase cases[] = {
      {{";T", "S10", "0+20,5"}, 2},
      {{";T", "0+20", "0+1,"}, 2},
      {{";T", "0+20,1+5,S10"}, 1},
      {{";T", "0+20", "1+3", "D0=1", "D4=1"}, 4},
      {{";T", "D0:1", "0+20"}, 1},
      {{";T", "0+1", "D0="}, 2},
      {{";T", "0+1", "D0=1,"}, 2},
      {{";T", "0+1", "D0=1,x"}, 2},
      // Out-of-range values stop the conversion at their line in the same way.
      {{";T", "0+1", "20+5"}, 2},
      {{";T", "0+1", "0+1,+5"}, 2},
      {{";T", "0+1", "0+1,x+5"}, 2},
      {{";T", "0+1", "19.5+1"}, 2},
      {{";T", "0+32768"}, 1},
      {{";T", "0+-32769"}, 1},
      {{";T", "0+1", "S32768", "0+2"}, 2},
      {{";T", "0+1", "S5,S-32769"}, 2},
      {{";T", "0+1", "W-32769", "0+2"}, 2},
      {{";T", "W5,W-40000", "0+1"}, 1},
  };
  for (const MalformedCase& c : cases) {
    std::string script;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      if (i > 0) script.append("\r\n");
      script.append(c.lines[i]);
    }
    const std::string line(c.lines[static_cast<std::size_t>(c.lineIndex)]);
    for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
      const std::string label =
          testing::PrintToString(script) + " mode " + std::to_string(static_cast<int>(mode));
      const WindowConversion result = ConvertInMode(script, {}, mode);
      ASSERT_TRUE(result.failure.has_value()) << label;
      EXPECT_EQ(result.failure->lineIndex, c.lineIndex) << label;
      EXPECT_EQ(result.failure->lineText, line) << label;
      EXPECT_EQ(result.failure->message,
                "不適切な文字列を検出" + std::to_string(c.lineIndex) + "行目 \r\n" + line)
          << label;
      // Rows already worked out are given up: in the case that stops at D4=1, two poses and D0=1
      // came before it, yet the kept text ends at the title comment. No blank line follows the
      // title, since that line end belongs to the table.
      const std::string kept =
          (mode == ConversionMode::kWireless ? WirelessHeaderAppend() : "") + "\r\n//T\r\n";
      EXPECT_EQ(result.resultText, kept) << label;
      EXPECT_TRUE(result.servoFrames.empty() && result.digitalFrames.empty() &&
                  result.playback.empty())
          << label;
    }
  }
}

TEST(WriteResultText, AMalformedLineWithoutTitleLeavesNothingInWiredMode) {
  const WindowConversion result = ConvertInMode(Join({"0+20,5"}), {}, ConversionMode::kWired);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->message, "不適切な文字列を検出0行目 \r\n0+20,5");
  EXPECT_EQ(result.resultText, "");
}

TEST(WriteResultText, AScriptReachingLine32767WithoutAnEndLineStopsThere) {
  // The 32767 pose lines fill places 0 to 32766, so the next line stands at 32767, the highest
  // int16_t, and stops the conversion. Its second field is malformed as well, but a malformed line
  // within the limit would leave the wireless header block behind. Here the text is empty, so the
  // limit acts before anything is written.
  std::string script;
  for (int i = 0; i < 32767; ++i) script.append("0+1\r\n");
  script.append("9+9,the line 32767");
  const WindowConversion result = ConvertInMode(script + "\r\n0+1", {}, ConversionMode::kWireless);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->lineIndex, 32767);
  EXPECT_EQ(result.failure->message, "不適切な文字列を検出32767行目 \r\n9+9,the line 32767");
  EXPECT_EQ(result.resultText, "");
  EXPECT_TRUE(result.servoFrames.empty());
}

TEST(WriteResultText, ScriptsUpTo32767LinesOrEndingBeforeConvert) {
  // The longest script that converts without an end line: 32766 pose lines and D0=1, at places 0
  // to 32766, with no line end after the last.
  std::string full;
  for (int i = 0; i < 32767; ++i) full.append(i + 1 < 32767 ? "0+1\r\n" : "D0=1");
  const WindowConversion fullResult = ConvertInMode(full, {}, ConversionMode::kWired);
  EXPECT_FALSE(fullResult.failure.has_value());
  EXPECT_EQ(fullResult.servoFrames.size(), 32766u);
  EXPECT_EQ(fullResult.digitalFrames.size(), 1u);
  EXPECT_TRUE(fullResult.resultText.find("byte Datas[32766][27]") != std::string::npos);
  EXPECT_TRUE(fullResult.resultText.ends_with("Serial.write(DGDatas[0],8);\r\ndelay(1);\r\n"));

  // Lines after the end line do not count towards the limit: E at place 1 hides the 40000 lines
  // that follow.
  std::string ended = "0+1\r\nE";
  for (int i = 0; i < 40000; ++i) ended.append("\r\n0+1");
  const WindowConversion endedResult = ConvertInMode(ended, {}, ConversionMode::kWired);
  EXPECT_FALSE(endedResult.failure.has_value());
  EXPECT_EQ(endedResult.servoFrames.size(), 1u);
}

TEST(WriteResultText, AnUnfilledCalibrationCountsAsHomeZeroWithoutInversion) {
  // From home 0, 0+20 gives 20, 1-20 would give -20 and is written as 1, and 2+x gives 0 because x
  // is not a number.
  const WindowConversion result =
      ConvertInMode(Join({"0+20,1-20,2+x"}), {}, ConversionMode::kWired);
  EXPECT_EQ(ServoRows(result.resultText), RowsText({ServoRow(15, {"20", "1", "0"})}));
  EXPECT_EQ(Texts(result.servoFrames[0].channelValues), Row({"20", "1", "0"}));
}

TEST(WriteResultText, HomeTextsThatAreNotNumericCountAsZero) {
  // Homes abc, empty and 1e2 count as 0, so +20 gives 20, written inverted as 221 - 20 = 201.
  // Spaces around a number are allowed: " 50 " counts as 50, which gives 70 and is written as 221
  // - 70 = 151.
  RobotCalibration calibration = Calibration("abc", "-");
  calibration.home[1] = "";
  calibration.home[2] = "1e2";
  calibration.home[3] = " 50 ";
  const WindowConversion result =
      ConvertInMode("0+20,1+20,2+20,3+20", calibration, ConversionMode::kWired);
  EXPECT_EQ(ServoRows(result.resultText), RowsText({ServoRow(15, {"201", "201", "201", "151"})}));
}

TEST(WriteResultText, OnlyTheDirectionMinusInverts) {
  RobotCalibration calibration = Calibration("90", "+");
  // Only channel 1 has the exact text "-", so its 100 is written as 221 - 100 = 121. A minus after
  // a space, two minuses, an empty text and a direction that is not set leave 100 as it is.
  calibration.direction[1] = "-";
  calibration.direction[2] = " -";
  calibration.direction[3] = "";
  calibration.direction[4].reset();
  calibration.direction[5] = "--";
  const WindowConversion result =
      ConvertInMode("0+10,1+10,2+10,3+10,4+10,5+10", calibration, ConversionMode::kWired);
  EXPECT_EQ(ServoRows(result.resultText),
            RowsText({ServoRow(15, {"100", "121", "100", "100", "100", "100"})}));
  for (int channel = 0; channel < kChannelCount; ++channel) {
    EXPECT_EQ(result.invertedChannels[channel], channel == 1) << "channel " << channel;
  }
}

TEST(WriteResultText, InvertsAndWritesFractions) {
  RobotCalibration calibration = Calibration("90", "-");
  calibration.home[0] = "80.5";
  calibration.direction[1] = "+";
  calibration.home[1] = "80.5";
  calibration.home[3] = "0";
  calibration.home[4] = "90.1";
  // Channel 0 has 80.5 + 20 = 100.5, written as 221 - 100.5 = 120.5; channel 1 is not inverted.
  // 2+200 stops at 220, written as 1. On channel 3 the second sign belongs to the number: 3+-5
  // gives -5, written as 226, and 3--300 gives 300, written as -79, so this subtraction is not
  // held to 220. 2+x sets channel 2 to 0, which is written as 0 and not inverted to 221.
  const WindowConversion result =
      ConvertInMode(Join({"0+20,1+20,2+200,3+-5,4+20", "2+x,3--300,4+1.5", "0+-200"}), calibration,
                    ConversionMode::kWired);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(ServoRows(result.resultText), RowsText({
                                              ServoRow(15, {"120.5", "100.5", "1", "226", "110.9"}),
                                              ServoRow(15, {"120.5", "100.5", "0", "-79", "128.9"}),
                                              ServoRow(15, {"340.5", "100.5", "0", "-79", "128.9"}),
                                          }));
  ASSERT_EQ(result.servoFrames.size(), 3u);
  const auto value = [&](std::size_t pose, std::size_t channel) {
    return ChannelValueText(result.servoFrames[pose].channelValues[channel]);
  };
  EXPECT_EQ(value(0, 0), "100.5");
  EXPECT_EQ(value(0, 2), "220");
  EXPECT_EQ(value(0, 3), "-5");
  EXPECT_EQ(value(0, 4), "110.1");
  EXPECT_EQ(value(1, 3), "300");
  EXPECT_EQ(value(1, 4), "92.1");  // 1.5 rounds to 2
  EXPECT_EQ(value(2, 0), "-119.5");
  EXPECT_EQ(ChannelValueText(OutputValues(result, result.servoFrames[1])[3]), "-79");
}

// The tables hold numbers, and each is exactly the number its text spells: travels from the table
// are those from the texts, and the Datas rows show the output values' texts.
TEST(WriteResultText, TableValuesAreTheNumbersTheirTextsSpell) {
  RobotCalibration calibration = Calibration("90", "-");
  // The homes strain the text of a double: fractions with no exact binary form, more digits than a
  // double keeps, a very small number, a negative one, and 400 nines, which is past the largest
  // double.
  const std::string homes[] = {"90.1",
                               "0.1",
                               "12.345678901234567",
                               "99999999999999999",
                               "0.000000123456789012345",
                               "-7.25",
                               std::string(400, '9')};
  for (std::size_t channel = 0; channel < std::size(homes); ++channel) {
    calibration.home[channel] = homes[channel];
  }
  const std::string script =
      Join({"0+1,1+2,2-3,3-1,4+0,5+3,6-2,7+4", "0-3,1-1,2+1,4-2,5+1,6+1", "S1", "0+x,3+7,7-2"});
  for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
    const WindowConversion result = ConvertInMode(script, calibration, mode);
    ASSERT_FALSE(result.failure.has_value());
    ASSERT_EQ(result.servoFrames.size(), 3u);
    std::string rows;
    for (std::size_t pose = 0; pose < result.servoFrames.size(); ++pose) {
      const ServoFrame& frame = result.servoFrames[pose];
      rows.append("{253,26,6,1,").append(std::to_string(result.servoFrames[pose].speedCode));
      rows.push_back(',');
      const std::array<std::string, kChannelCount> values = Texts(frame.channelValues);
      const std::array<double, kChannelCount> outputValues = OutputValues(result, frame);
      const std::array<std::string, kChannelCount> outputs = Texts(outputValues);
      for (std::size_t at = 0; at < kChannelCount; ++at) {
        // Exact equality, not a tolerance: a text that lost a needed digit would read back as a
        // different number. The rows are put together here from the same numbers, so the
        // comparison after the loop shows that the table was printed from them.
        EXPECT_EQ(NumericTextValue(values[at]), frame.channelValues[at])
            << "pose " << pose << " channel " << at << " " << values[at];
        EXPECT_EQ(NumericTextValue(outputs[at]), outputValues[at])
            << "pose " << pose << " channel " << at << " " << outputs[at];
        rows.append(outputs[at]).push_back(',');
      }
      rows.append("254},\r\n");
    }
    EXPECT_EQ(ServoRows(result.resultText), rows);
  }
}

TEST(WriteResultText, TravelsComeFromChannelValuesNotFromInvertedOutputs) {
  RobotCalibration calibration = Calibration("90", "-");
  // Channel 0 goes from unset to 100: its rows show 0 and then 121, but it travels 100.
  const WindowConversion result =
      ConvertInMode(Join({"1+0", "0+10"}), calibration, ConversionMode::kWired);
  EXPECT_EQ(ServoRows(result.resultText),
            RowsText({ServoRow(15, {"0", "131"}), ServoRow(15, {"121", "131"})}));
  ASSERT_EQ(result.playback.size(), 2u);
  // Had the travel been taken from the rows, channel 0 would have moved 121, and 121 / 8 * 15 =
  // 226.9 would give 227.
  EXPECT_EQ(result.playback[1].delay, 188);  // 100 / 8 * 15 = 187.5
}

// Poses before the first S take code 15. S1 gives code 4, W100 leaves it in force, and the
// lower-case s20 gives 11 although a W field shares its line.
TEST(WriteResultText, SpeedCodesCarryFromCommandLinesToLaterPoseLines) {
  const WindowConversion result = ConvertInMode(
      Join({"0+1", "0+2", "S1", "0+3", "W100", "0+4", "s20,W5", "0+5", "S-35", "0+6"}), {},
      ConversionMode::kWired);
  EXPECT_EQ(SpeedCodes(result), (std::vector<int16_t>{15, 15, 4, 4, 11, 11}));
  // S-35 gives code 0, which leaves the code in force.
  EXPECT_EQ(ServoRows(result.resultText), RowsText({
                                              ServoRow(15, {"1"}),
                                              ServoRow(15, {"2"}),
                                              ServoRow(4, {"3"}),
                                              ServoRow(4, {"4"}),
                                              ServoRow(11, {"5"}),
                                              ServoRow(11, {"6"}),
                                          }));
}

TEST(WriteResultText, NegativeSpeedCodesAreWrittenAndTimed) {
  const WindowConversion result =
      ConvertInMode(Join({"S-38", "0+1", "0+3"}), {}, ConversionMode::kWired);
  // Unlike code 0, the -1 that S-38 gives does take effect. The first pose is timed on a travel of
  // 70, the second on 3 - 1 = 2.
  EXPECT_EQ(SpeedCodes(result), (std::vector<int16_t>{-1, -1}));
  ASSERT_EQ(result.playback.size(), 2u);
  EXPECT_EQ(result.playback[0].delay, 10500);  // 70 * 10 * 15
  EXPECT_EQ(result.playback[1].delay, 300);    // 2 * 10 * 15
  EXPECT_TRUE(result.resultText.find("{253,26,6,1,-1,1,") != std::string::npos);
}

TEST(WriteResultText, DigitalOutputsKeepTheirStateUntilNamedAgain) {
  const WindowConversion result = ConvertInMode(
      Join({"0+1", "D1=1,D3=1", "d0=7", "D3=0,D3=1,x1=0"}), {}, ConversionMode::kWired);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(DigitalRows(result.resultText), RowsText({
                                                "{253,8,7,0,1,0,1,254},",
                                                "{253,8,7,1,1,0,1,254},",
                                                "{253,8,7,1,0,0,1,254},",
                                            }));
  ASSERT_EQ(result.digitalFrames.size(), 3u);
  EXPECT_EQ(result.digitalFrames[2].states, (std::array<int16_t, 4>{1, 0, 0, 1}));
}

// A field's number starts after its first character, whatever that is: あ takes three bytes in
// UTF-8 and \xff is no valid UTF-8 at all, yet each is passed over as one character. The literal
// is split after \xff because a hex escape takes in every hex digit that follows, so \xff2 would
// be a single escape.
TEST(WriteResultText, ADigitalLineMayBeginWithAnyFirstCharacter) {
  // "D" starts the line; "あ" as the first character of a later field is one character.
  const WindowConversion result = ConvertInMode(Join({"0+1",
                                                      "D0=1,あ1=1,\xff"
                                                      "2=1"}),
                                                {}, ConversionMode::kWired);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(DigitalRows(result.resultText), RowsText({"{253,8,7,1,1,1,0,254},"}));
}

TEST(WriteResultText, ALaterFieldForTheSameChannelWins) {
  const WindowConversion result = ConvertInMode(Join({"0+10,0+20,1+5", "1-5,1+x"}),
                                                Calibration("90", "+"), ConversionMode::kWired);
  EXPECT_EQ(ServoRows(result.resultText), RowsText({
                                              ServoRow(15, {"110", "95"}),
                                              ServoRow(15, {"110", "0"}),
                                          }));
}

/// What every conversion's result must satisfy, whatever the script.
void ExpectConsistent(const WindowConversion& result, const std::string& label) {
  // Three outcomes are told apart: a failure, a script without pose lines, and a full conversion.
  // The first two must leave no servo table and no playback.
  if (result.failure) {
    EXPECT_TRUE(result.failure->message.starts_with("不適切な文字列を検出")) << label;
    EXPECT_TRUE(result.failure->message.ends_with("行目 \r\n" + result.failure->lineText)) << label;
    EXPECT_TRUE(result.servoFrames.empty() && result.playback.empty()) << label;
    EXPECT_EQ(result.resultText.find("byte Datas["), std::string::npos) << label;
    return;
  }
  if (result.servoFrames.empty()) {
    EXPECT_TRUE(result.playback.empty()) << label;
    EXPECT_EQ(result.resultText.find("byte Datas["), std::string::npos) << label;
    return;
  }
  EXPECT_TRUE(result.resultText.ends_with("\r\n")) << label;
  std::size_t poseSteps = 0;
  for (const PlaybackStep& step : result.playback) {
    if (step.kind == PlaybackStep::Kind::kPose) {
      // Pose steps must count up from 0 and match the frames in number, so each row of Datas is
      // played once and in order.
      EXPECT_EQ(step.number, static_cast<int16_t>(poseSteps)) << label;
      ++poseSteps;
    }
  }
  EXPECT_EQ(poseSteps, result.servoFrames.size()) << label;
}

TEST(WriteResultTextRobustness, RandomBytesNeverCrashAndGiveConsistentResults) {
  // The fixed seed gives the same numbers on each run, though the distributions may turn them into
  // other scripts with another standard library. Every third script is raw bytes and every second
  // one is wired, so both kinds of script meet both modes.
  std::mt19937 random(7);
  // Mostly the script's own characters, so that many inputs get deep into the grammar.
  const std::string_view alphabet = "0123456789+-.,=;DdSsWwEe \t\r\n\r\nx";
  std::uniform_int_distribution<int> length(0, 400);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  RobotCalibration calibration = Calibration("90", "-");
  calibration.home[7] = "12.75";
  int converted = 0;
  int stopped = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string script;
    const int size = length(random);
    for (int i = 0; i < size; ++i) {
      script.push_back(round % 3 == 0 ? static_cast<char>(byte(random)) : alphabet[pick(random)]);
    }
    const ConversionMode mode = round % 2 == 0 ? ConversionMode::kWired : ConversionMode::kWireless;
    const WindowConversion result = ConvertInMode(script, calibration, mode);
    ExpectConsistent(result, testing::PrintToString(script));
    converted += result.failure ? 0 : 1;
    stopped += result.failure ? 1 : 0;
  }
  // These counts guard the test itself: if nearly all scripts failed, or nearly none did, one side
  // of ExpectConsistent would hardly be tried.
  EXPECT_GT(converted, 100);
  EXPECT_GT(stopped, 100);
}

TEST(WriteResultTextRobustness, ATenMegabyteLineConverts) {
  // The line holds 2,000,000 fields 7+15, five characters each. Each starts from home again, so
  // channel 7 ends at 90 + 15 = 105, and the closing 8-3 gives 87, which shows that the last field
  // is read.
  std::string poseLine;
  while (poseLine.size() < 10'000'000) poseLine.append("7+15,");
  poseLine.append("8-3");
  const WindowConversion pose =
      ConvertInMode(poseLine, Calibration("90", "+"), ConversionMode::kWireless);
  EXPECT_FALSE(pose.failure.has_value());
  EXPECT_EQ(ServoRows(pose.resultText),
            RowsText({ServoRow(15, {"0", "0", "0", "0", "0", "0", "0", "105", "87"})}));

  const std::string title = ";" + std::string(10'000'000, 'T');
  const WindowConversion titled = ConvertInMode(title + "\r\n0+1", {}, ConversionMode::kWired);
  EXPECT_TRUE(titled.resultText.starts_with("\r\n//" + title.substr(1) + "\r\n"));

  // The second field has no sign, so the line is malformed, and the failure must carry all of it.
  // In huge the offset itself is too large: it must fail, not wrap around into range.
  const std::string bad = "0+1," + std::string(10'000'000, '9');
  const WindowConversion stopped = ConvertInMode(bad, {}, ConversionMode::kWired);
  ASSERT_TRUE(stopped.failure.has_value());
  EXPECT_EQ(stopped.failure->lineText.size(), bad.size());

  const std::string huge = "0+" + std::string(10'000'000, '9');
  EXPECT_TRUE(ConvertInMode(huge, {}, ConversionMode::kWired).failure.has_value());
}

TEST(WriteResultTextRobustness, NulCharactersAreOrdinaryCharacters) {
  using namespace std::string_literals;
  // The s suffix takes the length from the literal; built from a plain char pointer, the string
  // would end at the first NUL. D1=1 with a NUL after it still sets output 1, while the line that
  // begins with a NUL is no digital line, so a single digital row is left.
  const std::string script = "0+1\0\r\n\0D0=1\r\nD1=1\0\r\n3+\0"s;
  const WindowConversion result = ConvertInMode(script, {}, ConversionMode::kWired);
  EXPECT_FALSE(result.failure.has_value());
  // "1\0" is not numeric: channel 0 becomes 0; "\0D0=1" is an ignored line; channel 3's offset
  // "\0" is not numeric either.
  EXPECT_EQ(ServoRows(result.resultText), RowsText({ServoRow(15, {}), ServoRow(15, {})}));
  EXPECT_EQ(DigitalRows(result.resultText), RowsText({"{253,8,7,0,1,0,0,254},"}));

  // A field that holds just a NUL has no sign and stops the conversion, and the message must keep
  // the NUL.
  const std::string badPose = "0+1,\0"s;
  const WindowConversion stopped = ConvertInMode(badPose, {}, ConversionMode::kWired);
  ASSERT_TRUE(stopped.failure.has_value());
  EXPECT_EQ(stopped.failure->message, "不適切な文字列を検出0行目 \r\n0+1,\0"s);
}

TEST(WriteResultTextRobustness, FortyThousandLinesStopAtTheLineLimit) {
  // The line at place 32767 is S10,W3, as 32767 divides by 7 and not by 5. That is a well-formed
  // line, so the limit alone stops this script.
  std::string script;
  for (int i = 0; i < 40000; ++i) {
    script.append(i % 5 == 0 ? "D0=1" : i % 7 == 0 ? "S10,W3" : "1+10,2-5");
    script.append("\r\n");
  }
  const WindowConversion result = ConvertInMode(script, {}, ConversionMode::kWireless);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->lineIndex, 32767);
  EXPECT_EQ(result.resultText, "");
}

}  // namespace
}  // namespace kanbelogen
