#include "conversion/conversion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {
namespace {

/// Joins lines with CR LF, the script's and the sketch's line separator.
std::string Join(std::initializer_list<std::string_view> lines) {
  std::string text;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) text.append("\r\n");
    text.append(line);
    first = false;
  }
  return text;
}

/// Each statement followed by CR LF, as the playback block writes them.
std::string Statements(std::initializer_list<std::string_view> statements) {
  std::string text;
  for (std::string_view statement : statements) text.append(statement).append("\r\n");
  return text;
}

RobotCalibration Calibration(std::string_view home, std::string_view direction) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel] = std::string(home);
    calibration.direction[channel] = std::string(direction);
  }
  return calibration;
}

std::array<std::string, kChannelCount> Row(std::initializer_list<std::string_view> first) {
  std::array<std::string, kChannelCount> row;
  row.fill("0");
  std::size_t channel = 0;
  for (std::string_view value : first) row[channel++] = std::string(value);
  return row;
}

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

// Calibration: channel 0 home 90 "+", channel 1 home 100 "-", channels 2 to 19 home 90 "+".
class WaveExample : public ::testing::Test {
 protected:
  WaveExample() : calibration_(Calibration("90", "+")) {
    calibration_.home[1] = "100";
    calibration_.direction[1] = "-";
  }

  const std::string script_ =
      Join({";Wave", "S10", "0+20,1+30", "W500", "1-100,3+5", "D0=1,D2=1", "D2=0", "E", "5+10"});
  RobotCalibration calibration_;

  // Lines 1 to 13 of txtResult before the playback block.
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

  void ExpectTables(const ConversionResult& result) {
    EXPECT_TRUE(result.tablesReplaced);
    ASSERT_EQ(result.poseData.size(), 3u);
    EXPECT_EQ(result.poseData[0], Row({"110", "130"}));
    EXPECT_EQ(result.poseData[1], Row({"110", "1", "0", "95"}));
    EXPECT_EQ(result.poseData[2], (std::array<std::string, kChannelCount>{}));
    EXPECT_EQ(result.poseSpeed, (PoseSpeedList{9, 9, 0}));
    ASSERT_EQ(result.servoFrames.size(), 2u);
    EXPECT_EQ(result.servoFrames[0].speedCode, 9);
    EXPECT_EQ(result.servoFrames[0].outputValues, Row({"110", "91"}));
    EXPECT_EQ(result.servoFrames[1].outputValues, Row({"110", "220", "0", "95"}));
    ASSERT_EQ(result.digitalFrames.size(), 2u);
    EXPECT_EQ(result.digitalFrames[0].states, (std::array<int16_t, 4>{1, 0, 1, 0}));
    EXPECT_EQ(result.digitalFrames[1].states, (std::array<int16_t, 4>{1, 0, 0, 0}));
  }
};

TEST_F(WaveExample, WiredModeGivesTheTablesThenThePlaybackBlock) {
  const ConversionResult result = ConvertMotion(script_, calibration_, kWiredMode);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.resultText, tables_ + "\r\n\r\n" + wiredPlayback_);
  ExpectTables(result);
}

TEST_F(WaveExample, WirelessModePutsTheHeaderBlockFirstAndHeadersBeforeEachFrame) {
  const ConversionResult result = ConvertMotion(script_, calibration_, kWirelessMode);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.resultText, WirelessHeaderAppend() + tables_ + "\r\n\r\n" + wirelessPlayback_);
  ExpectTables(result);
}

TEST_F(WaveExample, AnyModeIndexOtherThanOneIsWired) {
  for (int16_t mode : {int16_t{0}, int16_t{2}, int16_t{-1}, int16_t{32767}}) {
    EXPECT_EQ(ConvertMotion(script_, calibration_, mode).resultText,
              tables_ + "\r\n\r\n" + wiredPlayback_)
        << "mode " << mode;
  }
}

TEST_F(WaveExample, PlaybackStepsFollowTheScript) {
  const ConversionResult result = ConvertMotion(script_, calibration_, kWiredMode);
  using Kind = PlaybackStep::Kind;
  const std::vector<std::tuple<Kind, int16_t, int16_t, int16_t>> expected = {
      {Kind::kPose, 2, 0, 525},  {Kind::kTimer, 3, 0, 500}, {Kind::kPose, 4, 1, 968},
      {Kind::kDigital, 5, 0, 1}, {Kind::kDigital, 6, 1, 1},
  };
  ASSERT_EQ(result.playback.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PlaybackStep& step = result.playback[i];
    EXPECT_EQ(std::tuple(step.kind, step.lineIndex, step.number, step.delay), expected[i])
        << "step " << i;
  }
}

// Channels 0, 1, 2 home 110, 120, 100, all directions "+".
class PlaybackExample : public ::testing::Test {
 protected:
  PlaybackExample() : calibration_(Calibration("90", "+")) {
    calibration_.home[0] = "110";
    calibration_.home[1] = "120";
    calibration_.home[2] = "100";
  }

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

TEST_F(PlaybackExample, WiredBlockHasNineStatements) {
  const ConversionResult result = ConvertMotion(script_, calibration_, kWiredMode);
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
  ASSERT_EQ(result.poseData.size(), 4u);
  EXPECT_EQ(result.poseData[0], Row({"120", "100", "0"}));
  EXPECT_EQ(result.poseData[1], Row({"95", "100", "140"}));
  EXPECT_EQ(result.poseData[2], Row({"95", "92", "140"}));
  EXPECT_EQ(result.poseSpeed, (PoseSpeedList{11, 11, 4, 0}));
}

TEST_F(PlaybackExample, WirelessBlockHasThirteenStatements) {
  const ConversionResult result = ConvertMotion(script_, calibration_, kWirelessMode);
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
  EXPECT_EQ(result.poseSpeed, (PoseSpeedList{11, 11, 4, 0}));
}

}  // namespace
}  // namespace kanbelogen
