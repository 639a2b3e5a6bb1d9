/*
 * Checks the playback block as exact text, and the record of its statement groups. The fixture's
 * tests fill a pose table and a speed list, pass a whole script through Run and compare the
 * statements that follow the two line ends. The last test passes split lines and ready-made delays
 * instead, and looks at the recorded steps. Poses and digital lines are numbered separately, each
 * from 0, and those numbers choose both the table row and the wireless header.
 */
#include "conversion/loop_code.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "conversion/crlf_text_for_test.h"
#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

/// A written pose table row holding the numbers the texts spell for the first channels, 0 for
/// the rest.
PoseRow Row(std::initializer_list<const char*> first) {
  PoseRow row;
  row.filled = true;
  std::size_t channel = 0;
  // Channels are filled in the order of the list, which must not be longer than the row's values.
  for (const char* value : first) row.values[channel++] = NumericTextValue(value);
  return row;
}

/// A pose table of `poses` identical rows (and the empty last row) with one speed code.
void UniformTables(std::size_t poses, int16_t code, PoseTable& poseData, PoseSpeedList& poseSpeed) {
  // Since the rows are all the same, no channel moves after the first pose: the tests that use
  // these tables expect a delay above 0 for pose 0 and delay(0) for each later one.
  poseData.assign(poses, Row({"90"}));
  poseData.emplace_back();
  poseSpeed.assign(poses, code);
  poseSpeed.push_back(0);
}

// Holds the tables a test sets up before it calls Run, so that one script can be run in both modes
// from the same tables.
class MakeLoopCodeTest : public ::testing::Test {
 protected:
  std::string Run(std::string_view script, ConversionMode mode) {
    // Text already in the result must survive, as the block is appended to it. These 6 characters
    // and the two line ends make the 10 that are checked and then cut off.
    std::string result = "...} ;";
    MakeLoopCode(script, mode, poseData_, poseSpeed_, result);
    EXPECT_EQ(result.substr(0, 10), "...} ;\r\n\r\n");
    return result.substr(10);
  }

  PoseTable poseData_;
  PoseSpeedList poseSpeed_;
};

TEST_F(MakeLoopCodeTest, PlaysTheExampleScriptFromItsTables) {
  // One row and one speed code for each of the three poses before the end line, then the empty
  // last row with its code 0.
  poseData_ = {Row({"120", "100", "0"}), Row({"95", "100", "140"}), Row({"95", "92", "140"}), {}};
  poseSpeed_ = {11, 11, 4, 0};
  // The title and the S lines write no statement, W500 becomes the timer delay, and the pose after
  // E is left out. The three poses take Datas[0] to Datas[2] although other lines stand between
  // them.
  const std::string script =
      Join({";wave", "S20", "0+10,1-20", "W500", "0-15,2+40", "D0=1", "S1", "1-28", "E", "0+0"});
  EXPECT_EQ(Run(script, ConversionMode::kWired), Statements({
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
  // The same statements with the same delays, each Datas or DGDatas write now after its header;
  // the timer delay gets none.
  EXPECT_EQ(Run(script, ConversionMode::kWireless), Statements({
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
}

TEST_F(MakeLoopCodeTest, WirelessHeadersRunZeroThenOddOrEvenPerSeries) {
  UniformTables(5, 15, poseData_, poseSpeed_);
  // Five poses and three digital lines, mixed so that a shared count would show. Poses 0 to 4 take
  // m0, m1, m2, m1, m2; the two digital lines between poses 2 and 3 take DGm1 and DGm2 and leave
  // the pose series where it was.
  const std::string script = Join({"0+0", "D0=1", "0+0", "0+0", "D0=1", "D0=1", "0+0", "0+0"});
  EXPECT_EQ(Run(script, ConversionMode::kWireless),
            Statements({
                "Serial.write(m0,13);",   "Serial.write(Datas[0],26);",  "delay(131);",
                "Serial.write(DGm0,13);", "Serial.write(DGDatas[0],8);", "delay(1);",
                "Serial.write(m1,13);",   "Serial.write(Datas[1],26);",  "delay(0);",
                "Serial.write(m2,13);",   "Serial.write(Datas[2],26);",  "delay(0);",
                "Serial.write(DGm1,13);", "Serial.write(DGDatas[1],8);", "delay(1);",
                "Serial.write(DGm2,13);", "Serial.write(DGDatas[2],8);", "delay(1);",
                "Serial.write(m1,13);",   "Serial.write(Datas[3],26);",  "delay(0);",
                "Serial.write(m2,13);",   "Serial.write(Datas[4],26);",  "delay(0);",
            }));
}

TEST_F(MakeLoopCodeTest, CommandLinesWriteTheirNonZeroWaits) {
  UniformTables(1, 15, poseData_, poseSpeed_);
  // S10 and W0 give no wait and write nothing, while -5 is written because the test is for not 0
  // rather than above 0. The expected text has Wx as 1, W40000 as 32767 and the wait of S5,W7 as
  // 7. The pose at the end is still Datas[0], as timers use up no pose number.
  const std::string script = Join({"W100", "S10", "W0", "w-5", "Wx", "W40000", "S5,W7", "0+0"});
  EXPECT_EQ(Run(script, ConversionMode::kWired), Statements({
                                                     "delay(100); //タイマー",
                                                     "delay(-5); //タイマー",
                                                     "delay(1); //タイマー",
                                                     "delay(32767); //タイマー",
                                                     "delay(7); //タイマー",
                                                     "Serial.write(Datas[0],26);",
                                                     "delay(131);",
                                                 }));
}

TEST_F(MakeLoopCodeTest, OtherLinesWriteNothingAndTheEndLineStopsInEitherCase) {
  UniformTables(2, 8, poseData_, poseSpeed_);
  // The leading space keeps " 0+0" from being a pose, while the small letters of d1=1 and e count
  // like capitals. That leaves one digital line and two poses before the end line; the pose,
  // digital line and wait after it are not written.
  const std::string script = Join({";title", "", " 0+0", ";not a title", "x", "d1=1", "0+0", "s1",
                                   "9+0", "e", "0+0", "D0=1", "W5"});
  EXPECT_EQ(Run(script, ConversionMode::kWired), Statements({
                                                     "Serial.write(DGDatas[0],8);",
                                                     "delay(1);",
                                                     "Serial.write(Datas[0],26);",
                                                     "delay(1050);",
                                                     "Serial.write(Datas[1],26);",
                                                     "delay(0);",
                                                 }));
}

TEST_F(MakeLoopCodeTest, AScriptWithoutPlayableLinesAppendsTheTwoLineEndsAlone) {
  // Run has already checked the two line ends and cut them off, so an empty rest means no
  // statement was written, headers included.
  EXPECT_EQ(Run(Join({";only a title", "E"}), ConversionMode::kWireless), "");
}

TEST(AppendPlaybackBlock, RecordsEachStatementGroup) {
  const std::string_view lines[] = {"0+1", "W9", "D0=1", "0+2", "E", "0+3"};
  const int16_t delays[] = {131, 40};
  std::string out;
  std::vector<PlaybackStep> steps;
  AppendPlaybackBlock(lines, ConversionMode::kWired, delays, out, steps);
  using Kind = PlaybackStep::Kind;
  ASSERT_EQ(steps.size(), 4u);
  const std::tuple<Kind, int16_t, int16_t, int16_t> expected[] = {
      {Kind::kPose, 0, 0, 131},
      {Kind::kTimer, 1, 0, 9},
      {Kind::kDigital, 2, 0, 1},
      {Kind::kPose, 3, 1, 40},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(std::tuple(steps[i].kind, steps[i].lineIndex, steps[i].number, steps[i].delay),
              expected[i])
        << "step " << i;
  }
}

}  // namespace
}  // namespace kanbelogen
