#include "conversion/held_pose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/crlf_text_for_test.h"

namespace kanbelogen {
namespace {

using Row26 = std::array<uint8_t, 26>;
using Row8 = std::array<uint8_t, 8>;

// A robot whose channel 0 has home 90, channel 1 home 100 turning the other way, and every other
// channel home 90, with a motion of two poses and two settings of the digital outputs.
RobotCalibration WaveRobot() {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel] = channel == 1 ? "100" : "90";
    calibration.direction[channel] = channel == 1 ? "-" : "+";
  }
  return calibration;
}

const std::string kWave =
    Join({";Wave", "S10", "0+20,1+30", "W500", "1-100,3+5", "D0=1,D2=1", "D2=0", "E", "5+10"});

/// The rows the sketch of kWave stores, as its tables list them: speed code 9, then channels 0 to
/// 19 (channel 1 inverted as 221 minus its value).
Row26 ServoRow(uint8_t channel0, uint8_t channel1, uint8_t channel3) {
  Row26 row{253, 26, 6, 1, 9};
  row[5] = channel0;
  row[6] = channel1;
  row[8] = channel3;
  row[25] = 254;
  return row;
}
const Row26 kPose0 = ServoRow(110, 91, 0);
const Row26 kPose1 = ServoRow(110, 220, 95);
const Row8 kOutputsOff{253, 8, 7, 0, 0, 0, 0, 254};
const Row8 kDigital0{253, 8, 7, 1, 0, 1, 0, 254};
const Row8 kDigital1{253, 8, 7, 1, 0, 0, 0, 254};

TEST(HeldPoseAtLine, EachLineHoldsTheLastPoseAndTheOutputsThePlaybackSetByThen) {
  const ConversionResult result = ConvertMotion(kWave, WaveRobot());
  struct Case {
    int line;
    int16_t poseLine;
    int16_t poseNumber;
    Row26 servo;
    int16_t digitalNumber;
    Row8 digital;
  };
  const std::vector<Case> cases = {
      {2, 2, 0, kPose0, -1, kOutputsOff},  // on the first pose, before any digital line
      {3, 2, 0, kPose0, -1, kOutputsOff},  // a timer line holds the pose before it
      {4, 4, 1, kPose1, -1, kOutputsOff}, {5, 4, 1, kPose1, 0, kDigital0},
      {6, 4, 1, kPose1, 1, kDigital1},    {7, 4, 1, kPose1, 1, kDigital1},  // the end line
      {8, 4, 1, kPose1, 1, kDigital1},  // after the end line, as the motion ends
      {500, 4, 1, kPose1, 1, kDigital1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    const auto held = HeldPoseAtLine(result, c.line);
    ASSERT_TRUE(held.ok()) << held.failure().message;
    EXPECT_EQ(held->poseLine, c.poseLine);
    EXPECT_EQ(held->frames.servoNumber, c.poseNumber);
    EXPECT_EQ(held->frames.digitalNumber, c.digitalNumber);
    EXPECT_EQ(held->frames.servoRow, c.servo);
    EXPECT_EQ(held->frames.digitalRow, c.digital);
  }
}

TEST(HeldPoseAtLine, SaysWhyALineHoldsNoPose) {
  struct Case {
    std::string script;
    int line;
    HeldPoseProblem problem;
    std::string message;
  };
  const std::vector<Case> cases = {
      {kWave, 0, HeldPoseProblem::kNoPoseYet, "0行目までにポーズ行がありません。"},
      {kWave, 1, HeldPoseProblem::kNoPoseYet, "1行目までにポーズ行がありません。"},
      {kWave, -1, HeldPoseProblem::kNoPoseYet, "0行目までにポーズ行がありません。"},
      {Join({"W100", "D0=1", "E"}), 2, HeldPoseProblem::kNoPoseYet,
       "2行目までにポーズ行がありません。"},
      // Any line of a script that stops: the conversion's own message.
      {Join({";Wave", "S10", "0+20,5", "1+3"}), 3, HeldPoseProblem::kNotConverted,
       "不適切な文字列を検出2行目 \r\n0+20,5"},
      {Join({"0+20", "D0:1"}), 0, HeldPoseProblem::kNotConverted,
       "不適切な文字列を検出1行目 \r\nD0:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + " line " + std::to_string(c.line));
    const auto held = HeldPoseAtLine(ConvertMotion(c.script, WaveRobot()), c.line);
    ASSERT_FALSE(held.ok());
    EXPECT_EQ(held.failure().kind, c.problem);
    EXPECT_EQ(held.failure().message, c.message);
  }
}

TEST(HeldPoseAtLine, AMotionWithoutDigitalLinesLeavesTheOutputsAlone) {
  const auto held = HeldPoseAtLine(ConvertMotion(Join({"0+20", "W100"}), WaveRobot()), 1);
  ASSERT_TRUE(held.ok());
  EXPECT_EQ(held->frames.servoRow[5], 110);
  EXPECT_FALSE(held->frames.digitalRow);
}

TEST(HomePoseFrames, PutsEveryChannelAtItsHome) {
  RobotCalibration calibration = WaveRobot();
  calibration.home[19] = "12.5";
  Row26 expected{253, 26, 6, 1, 15};
  for (int channel = 0; channel < kChannelCount; ++channel) expected[5 + channel] = 90;
  expected[6] = 221 - 100;  // channel 1 turns the other way
  expected[24] = 12;        // the sketch's byte of 12.5
  expected[25] = 254;
  const LiveFrames home = HomePoseFrames(calibration);
  EXPECT_EQ(home.servoRow, expected);
  EXPECT_FALSE(home.digitalRow);
}

// The rows a play has sent by each moment: before, at and after the times its frames go out.
TEST(LiveFramesAtTime, HoldsTheLastRowsSentByThen) {
  const ConversionResult result = ConvertMotion(kWave, WaveRobot());
  for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
    SCOPED_TRACE(mode == ConversionMode::kWired ? "wired" : "wireless");
    const PlaybackResult built = BuildMotionPlayback(result, mode);
    ASSERT_TRUE(built.ok());
    // When each row of the sketch goes out.
    std::vector<int64_t> servoAt;
    std::vector<int64_t> digitalAt;
    for (const PlayedFrame& frame : built->frames) {
      if (frame.source.array == FrameArray::kDatas) servoAt.push_back(frame.startMs);
      if (frame.source.array == FrameArray::kDGDatas) digitalAt.push_back(frame.startMs);
    }
    ASSERT_EQ(servoAt.size(), 2u);
    ASSERT_EQ(digitalAt.size(), 2u);
    EXPECT_FALSE(LiveFramesAtTime(*built, servoAt[0] - 1));
    struct Case {
      int64_t atMs;
      Row26 servo;
      Row8 digital;
    };
    const std::vector<Case> cases = {
        {servoAt[0], kPose0, kOutputsOff}, {servoAt[1] - 1, kPose0, kOutputsOff},
        {servoAt[1], kPose1, kOutputsOff}, {digitalAt[0], kPose1, kDigital0},
        {digitalAt[1], kPose1, kDigital1}, {built->totalMs + 1000, kPose1, kDigital1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE("at " + std::to_string(c.atMs) + " ms");
      const std::optional<LiveFrames> frames = LiveFramesAtTime(*built, c.atMs);
      ASSERT_TRUE(frames);
      EXPECT_EQ(frames->servoRow, c.servo);
      EXPECT_EQ(frames->digitalRow, c.digital);
    }
  }
}

}  // namespace
}  // namespace kanbelogen
