/*
 * Checks the byte stream and frame times of BuildMotionPlayback, and SketchByte by itself. Scripts
 * go through the real ConvertMotion, so the expected values also rest on the conversion and the
 * delay rule. ServoRow and Header build expected rows by hand instead of calling the code under
 * test, and ExpectFrames compares them frame by frame and then as one stream. One test takes its
 * times from BuildMotionPreview instead of fixed numbers.
 */
#include "conversion/motion_playback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/crlf_text_for_test.h"
#include "conversion/motion_preview.h"

namespace kanbelogen {
namespace {

/// The robot of the timing example: channels 0, 1 and 2 at home 110, 120 and 100, all "+".
RobotCalibration ExampleRobot() {
  RobotCalibration robot;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    robot.home[channel] = "90";
    robot.direction[channel] = "+";
  }
  robot.home[0] = "110";
  robot.home[1] = "120";
  robot.home[2] = "100";
  robot.direction[3] = "-";
  return robot;
}

// The line after E must not be played: its 0+0 would add a fourth pose. S20 becomes speed code 11
// and S1 code 4.
const std::string kExample =
    Join({";wave", "S20", "0+10,1-20", "W500", "0-15,2+40,3+21", "D0=1", "S1", "1-28", "E", "0+0"});

// Channels beyond those given are expected as 0, as a channel the script has not named yet is
// sent. The row comes to 5 + 20 + 1 = 26 bytes.
std::vector<uint8_t> ServoRow(uint8_t code, std::vector<uint8_t> firstFour) {
  std::vector<uint8_t> row{253, 26, 6, 1, code};
  firstFour.resize(kChannelCount, 0);
  row.insert(row.end(), firstFour.begin(), firstFour.end());
  row.push_back(254);
  return row;
}

// Only bytes 2 and 4 vary: these tests expect follows to be 39 before a pose row and 21 before a
// digital row.
std::vector<uint8_t> Header(uint8_t follows, uint8_t number) {
  return {15, 90, follows, 19, number, 255, 255, 255, 255, 255, 255, 255, 255};
}

struct ExpectedFrame {
  int64_t startMs;
  std::vector<uint8_t> bytes;
};

void ExpectFrames(const MotionPlayback& playback, const std::vector<ExpectedFrame>& expected) {
  ASSERT_EQ(playback.frames.size(), expected.size());
  std::vector<uint8_t> allBytes;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const PlayedFrame& frame = playback.frames[i];
    EXPECT_EQ(frame.startMs, expected[i].startMs);
    // allBytes holds the expected bytes of the frames before this one, so its size is where this
    // frame must start, with no gap or overlap.
    EXPECT_EQ(frame.offset, allBytes.size());
    ASSERT_LE(frame.offset + frame.length, playback.bytes.size());
    const std::vector<uint8_t> bytes(playback.bytes.begin() + frame.offset,
                                     playback.bytes.begin() + frame.offset + frame.length);
    EXPECT_EQ(bytes, expected[i].bytes);
    allBytes.insert(allBytes.end(), expected[i].bytes.begin(), expected[i].bytes.end());
  }
  // Catches bytes after the last frame, which the loop does not see.
  EXPECT_EQ(playback.bytes, allBytes);
}

// Poses at 0, 262 + 500 and then + 525 (the digital line), the last pose 1 ms later; channel 3
// has direction "-", so 90 + 21 = 111 is sent as 110.
TEST(BuildMotionPlayback, SendsTheExampleFramesAtTheSketchsTimes) {
  const std::vector<uint8_t> pose0 = ServoRow(11, {120, 100, 0, 0});
  const std::vector<uint8_t> pose1 = ServoRow(11, {95, 100, 140, 110});
  const std::vector<uint8_t> pose2 = ServoRow(4, {95, 92, 140, 110});
  const std::vector<uint8_t> digital0{253, 8, 7, 1, 0, 0, 0, 254};
  const ConversionResult wired = ConvertMotion(kExample, ExampleRobot());
  const PlaybackResult built = BuildMotionPlayback(wired, ConversionMode::kWired);
  ASSERT_TRUE(built) << built.failure().message;
  const MotionPlayback& playback = *built;
  ExpectFrames(playback, {{0, pose0}, {762, pose1}, {1287, digital0}, {1288, pose2}});
  // The last pose moves channel 1 from 100 to 92: travel 8 at code 4 takes 8 * (9 - 4) * 15 = 600
  // ms, so the motion ends at 1888.
  EXPECT_EQ(playback.totalMs, 1288 + 15 * 5 * 8);

  const PlaybackResult builtRadio = BuildMotionPlayback(wired, ConversionMode::kWireless);
  ASSERT_TRUE(builtRadio) << builtRadio.failure().message;
  const MotionPlayback& radio = *builtRadio;
  ExpectFrames(radio, {{0, Header(39, 0)},
                       {0, pose0},
                       {762, Header(39, 1)},
                       {762, pose1},
                       {1287, Header(21, 3)},
                       {1287, digital0},
                       {1288, Header(39, 2)},
                       {1288, pose2}});
  EXPECT_EQ(radio.frames[3].source, (FrameSource{FrameArray::kDatas, 1}));
  EXPECT_EQ(radio.frames[5].source, (FrameSource{FrameArray::kDGDatas, 0}));
  // The steps are pose, timer, pose, digital, pose: the wait counts as step 1 though it sends
  // nothing, so the digital row belongs to step 3.
  EXPECT_EQ(radio.frames[5].stepIndex, 3u);
}

// Five poses and three digital lines in between: each series counts only its own frames.
TEST(BuildMotionPlayback, RunsEachHeaderSeriesOnItsOwn) {
  const std::string script = Join({"0+1", "D0=1", "1+1", "2+1", "D1=1", "3+1", "D2=1", "4+1"});
  const ConversionResult result = ConvertMotion(script, ExampleRobot());
  const PlaybackResult built = BuildMotionPlayback(result, ConversionMode::kWireless);
  ASSERT_TRUE(built);
  const MotionPlayback& playback = *built;
  std::vector<int> headerNumbers;
  for (const PlayedFrame& frame : playback.frames) {
    if (frame.source.array == FrameArray::kHeader) {
      headerNumbers.push_back(playback.bytes[frame.offset + 4]);
    }
  }
  // Pose headers run 0, 1, 2, 1, 2, with 0 used for the first pose alone; digital headers run 3,
  // 4, 5 in between.
  EXPECT_EQ(headerNumbers, (std::vector<int>{0, 3, 1, 2, 4, 1, 5, 2}));
}

// The frames start where the timing model puts their steps, timer waits and all.
TEST(BuildMotionPlayback, StartsEachFrameWhenTheTimingModelStartsItsStep) {
  // The leading wait puts the first frame at 300 ms. The repeated 1+50 moves nothing and takes 0
  // ms, so the digital line after it starts at the same time.
  const std::string script =
      Join({"W300", "0+10", "S2", "1+50", "D3=1", "W32767", "W1", "1+50", "D3=0", "2-3"});
  const ConversionResult result = ConvertMotion(script, ExampleRobot());
  const MotionPreview preview = BuildMotionPreview(result);
  for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
    const PlaybackResult built = BuildMotionPlayback(result, mode);
    ASSERT_TRUE(built);
    const MotionPlayback& playback = *built;
    for (const PlayedFrame& frame : playback.frames) {
      ASSERT_LT(frame.stepIndex, preview.steps.size());
      EXPECT_EQ(frame.startMs, preview.steps[frame.stepIndex].startMs);
    }
    EXPECT_EQ(playback.totalMs, preview.totalMs);
    // Four poses and two digital lines; timer waits send no frame, and each row gains a header in
    // wireless mode.
    EXPECT_EQ(playback.frames.size(), mode == ConversionMode::kWired ? 6u : 12u);
  }
}

TEST(BuildMotionPlayback, RefusesWhatCannotBePlayed) {
  struct Case {
    std::string script;
    PlaybackProblem problem;
    std::string message;
  };
  // Messages count lines from 0, so W-5 on the second line is named 1. In w2,W-32768 the later
  // field decides the wait. Digital lines without a pose count as nothing to play.
  const std::vector<Case> cases = {
      {Join({"0+10", "W-5", "1+1"}), PlaybackProblem::kNegativeWait,
       "1行目の待ち時間 -5 ms は負の数のため再生できません (Arduino "
       "では約49.7日の待ちになります)。"},
      {Join({"0+10", "1+1", "w2,W-32768"}), PlaybackProblem::kNegativeWait,
       "2行目の待ち時間 -32768 ms は負の数のため再生できません (Arduino では約49.7日の待ちになり"
       "ます)。"},
      {Join({"D0=1", "D1=1"}), PlaybackProblem::kNothingToPlay, "再生するポーズ行がありません。"},
      {"", PlaybackProblem::kNothingToPlay, "再生するポーズ行がありません。"},
      {Join({"0+10", "1+x5,2"}), PlaybackProblem::kNotConverted,
       "変換できなかったモーションは再生できません。"},
  };
  for (const Case& c : cases) {
    for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
      SCOPED_TRACE(c.script);
      const PlaybackResult built =
          BuildMotionPlayback(ConvertMotion(c.script, ExampleRobot()), mode);
      ASSERT_FALSE(built);
      EXPECT_EQ(built.failure(), (Failure<PlaybackProblem>{c.problem, c.message}));
    }
  }
}

TEST(SketchByte, StoresEachValueAsTheCompilerDoes) {
  struct Case {
    double value;
    int byte;
  };
  // Whole and fractional values part ways outside 0 to 255: 300 wraps to 44 but 300.5 is held at
  // 255, and -5 wraps to 251 but -2.5 gives 0. For 70000, taking off 273 * 256 = 69888 leaves 112.
  const std::vector<Case> cases = {
      {0, 0},       {1, 1},       {220, 220},  {255, 255},   {256, 0},     {300, 44},
      {-5, 251},    {-256, 0},    {-257, 255}, {120.5, 120}, {0.9, 0},     {254.99, 254},
      {255.9, 255}, {300.5, 255}, {-0.5, 0},   {-2.5, 0},    {70000, 112}, {-70000, 144},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SketchByte(c.value), c.byte) << c.value;
  }
}

// Out-of-byte values in the rows: a "+" field with a negative offset, a fractional home.
TEST(BuildMotionPlayback, SendsRowValuesThatDoNotFitAByteAsTheSketchStoresThem) {
  RobotCalibration robot = ExampleRobot();
  robot.home[4] = "80.5";
  robot.direction[4] = "-";
  const std::string script = Join({"S-100", "0+-115,4+20"});
  const PlaybackResult built =
      BuildMotionPlayback(ConvertMotion(script, robot), ConversionMode::kWired);
  ASSERT_TRUE(built);
  const MotionPlayback& playback = *built;
  // Channel 0: 110 - 115 = -5; channel 4: 221 - 100.5 = 120.5; S-100 gives the code -13.
  ASSERT_EQ(playback.bytes.size(), 26u);
  // Channel n lies at byte 5 + n, after the speed code at byte 4, where -13 wraps to 243.
  EXPECT_EQ(playback.bytes[5], 251);
  EXPECT_EQ(playback.bytes[9], 120);
  EXPECT_EQ(playback.bytes[4], 243);
}

}  // namespace
}  // namespace kanbelogen
