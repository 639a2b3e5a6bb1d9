#include "conversion/motion_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

using Kind = PlaybackStep::Kind;

/// A step as the tests expect it: kind, script line, number, start, duration, and for poses
/// the speed code and the travel the delay came from.
struct ExpectedStep {
  Kind kind;
  int lineIndex;
  int number;
  int64_t startMs;
  int64_t durationMs;
  int speedCode = 0;
  int largestTravel = 0;
};

RobotCalibration Calibration(const std::vector<std::string>& homes) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const auto index = static_cast<std::size_t>(channel);
    calibration.home[index] = index < homes.size() ? homes[index] : "90";
    calibration.direction[index] = "+";
  }
  return calibration;
}

MotionPreview PreviewOf(const std::string& script, const RobotCalibration& calibration) {
  const ConversionResult result = ConvertMotion(script, calibration);
  EXPECT_FALSE(result.failure.has_value()) << script;
  return BuildMotionPreview(result);
}

void ExpectSteps(const MotionPreview& preview, const std::vector<ExpectedStep>& expected) {
  ASSERT_EQ(preview.steps.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PreviewStep& step = preview.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(step.kind, expected[i].kind);
    EXPECT_EQ(step.lineIndex, expected[i].lineIndex);
    EXPECT_EQ(step.number, expected[i].number);
    EXPECT_EQ(step.startMs, expected[i].startMs);
    EXPECT_EQ(step.durationMs, expected[i].durationMs);
    if (expected[i].kind != Kind::kPose) continue;
    EXPECT_EQ(step.speedCode, expected[i].speedCode);
    EXPECT_EQ(step.largestTravel, expected[i].largestTravel);
  }
}

/// The channel values of one pose for channels 0 to 4; the rest must be 0.
void ExpectPose(const MotionPreview& preview, std::size_t pose, std::vector<double> firstFive) {
  ASSERT_LT(pose, preview.poseValues.size());
  firstFive.resize(kChannelCount, 0.0);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    EXPECT_DOUBLE_EQ(preview.poseValues[pose][channel], firstFive[channel])
        << "pose " << pose << " channel " << channel;
  }
}

const char kWaveScript[] =
    ";wave\r\nS20\r\n0+10,1-20\r\nW500\r\n0-15,2+40\r\nD0=1\r\nS1\r\n1-28\r\nE\r\n0+0";

TEST(MotionPreviewTest, TimingExampleGivesTheSketchTimeLine) {
  const MotionPreview preview = PreviewOf(kWaveScript, Calibration({"110", "120", "100"}));
  ExpectSteps(preview, {
                           {Kind::kPose, 2, 0, 0, 262, 11, 70},
                           {Kind::kTimer, 3, 0, 262, 500},
                           {Kind::kPose, 4, 1, 762, 525, 11, 140},
                           {Kind::kDigital, 5, 0, 1287, 1},
                           {Kind::kPose, 7, 2, 1288, 600, 4, 8},
                       });
  EXPECT_EQ(preview.totalMs, 1888);
  ASSERT_EQ(preview.poseValues.size(), 3u);
  ExpectPose(preview, 0, {120, 100, 0});
  ExpectPose(preview, 1, {95, 100, 140});
  ExpectPose(preview, 2, {95, 92, 140});
  ASSERT_EQ(preview.digitalStates.size(), 1u);
  EXPECT_EQ(preview.digitalStates[0], (std::array<int16_t, kDigitalOutputCount>{1, 0, 0, 0}));
}

TEST(MotionPreviewTest, TimerWaitsAndDigitalLinesTakeTheirTime) {
  const std::string script =
      "W100\r\n"       // a wait before the first frame
      "0+10\r\n"       // pose 0 at code 15: 131 ms
      "D1=1,D3=1\r\n"  // 1 ms
      "w250\r\n"
      "d1=0\r\n"       // output 3 keeps its state
      "S8,W0\r\n"      // speed code 9, no wait
      "0-10,4+30\r\n"  // travel 120 at code 9: 900 ms
      "W\r\n"          // a wait without a number waits 1 ms
      "e\r\n"
      "W999\r\n";
  const MotionPreview preview = PreviewOf(script, Calibration({}));
  ExpectSteps(preview, {
                           {Kind::kTimer, 0, 0, 0, 100},
                           {Kind::kPose, 1, 0, 100, 131, 15, 70},
                           {Kind::kDigital, 2, 0, 231, 1},
                           {Kind::kTimer, 3, 0, 232, 250},
                           {Kind::kDigital, 4, 1, 482, 1},
                           {Kind::kPose, 6, 1, 483, 900, 9, 120},
                           {Kind::kTimer, 7, 0, 1383, 1},
                       });
  EXPECT_EQ(preview.totalMs, 1384);
  ExpectPose(preview, 0, {100});
  ExpectPose(preview, 1, {80, 0, 0, 0, 120});
  ASSERT_EQ(preview.digitalStates.size(), 2u);
  EXPECT_EQ(preview.digitalStates[0], (std::array<int16_t, kDigitalOutputCount>{0, 1, 0, 1}));
  EXPECT_EQ(preview.digitalStates[1], (std::array<int16_t, kDigitalOutputCount>{0, 0, 0, 1}));
}

TEST(MotionPreviewTest, FractionalValuesAndTravelsRoundHalvesToEven) {
  // 100.5 falls to 0 (a non-numeric offset): the travel 100.5 counts as 100, and 100 at code 15
  // gives 187.5, written 188.
  const MotionPreview preview = PreviewOf("0+20\r\n0+x\r\n", Calibration({"80.5"}));
  ExpectSteps(preview, {
                           {Kind::kPose, 0, 0, 0, 131, 15, 70},
                           {Kind::kPose, 1, 1, 131, 188, 15, 100},
                       });
  ExpectPose(preview, 0, {100.5});
  ExpectPose(preview, 1, {0});
  EXPECT_TRUE(preview.digitalStates.empty());
}

TEST(MotionPreviewTest, NegativeWaitLastsAsLongAsTheArduinoDelay) {
  // delay() takes an unsigned long: delay(-5) waits 2^32 - 5 ms.
  const MotionPreview preview = PreviewOf("0+10\r\nW-5\r\n0+10\r\n", Calibration({}));
  ExpectSteps(preview, {
                           {Kind::kPose, 0, 0, 0, 131, 15, 70},
                           {Kind::kTimer, 1, 0, 131, 4294967291},
                           {Kind::kPose, 2, 1, 4294967422, 0, 15, 0},
                       });
  EXPECT_EQ(preview.totalMs, 4294967422);
}

TEST(MotionPreviewTest, ConversionsThatDidNotRunToTheirEndGiveAnEmptyPreview) {
  const std::vector<std::string> scripts = {
      "",                  // no lines
      ";title\r\nW500",    // no pose line, no digital line
      "D0=1\r\nE",         // digital lines without a pose line
      "E\r\n0+10",         // the pose line lies after the end line
      ";t\r\n0+20,5\r\n",  // malformed pose field
      "0+20\r\nD4=1\r\n",  // malformed digital field
  };
  for (const std::string& script : scripts) {
    const MotionPreview preview = BuildMotionPreview(ConvertMotion(script, Calibration({})));
    EXPECT_TRUE(preview.steps.empty()) << script;
    EXPECT_TRUE(preview.poseValues.empty()) << script;
    EXPECT_TRUE(preview.digitalStates.empty()) << script;
    EXPECT_EQ(preview.totalMs, 0) << script;
  }
}

}  // namespace
}  // namespace kanbelogen
