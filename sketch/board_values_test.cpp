/*
 * Runs short scripts through ConvertMotion with a chosen calibration and checks the problems found
 * and the warning built from them. The first test compares whole problem lists, so order, line,
 * channel and value must all match. The other two compare the exact warning text, including which
 * problem a line is named for and where the list is cut.
 */
#include "sketch/board_values.h"

#include <gtest/gtest.h>

#include <string>

#include "sketch/sketch_text_for_test.h"

namespace kanbelogen {
namespace {

using Kind = BoardValueProblem::Kind;

TEST(FindBoardValueProblems, EveryValueTheTablesOrDelayCannotHoldWithItsLine) {
  struct Case {
    std::string script;
    RobotCalibration robot;
    std::vector<BoardValueProblem> problems;
  };
  const Case cases[] = {
      {";fine\r\n0+20,1-20\r\nD0=1\r\nW500\r\n", UniformRobot("90", "-"), {}},
      // home 80.5 with 0+20 gives 100.5, and inverted 120.5
      {";x\r\n0+20\r\n", UniformRobot("80.5", "+"), {{Kind::kChannel, 1, 0, 100.5}}},
      {"0+20,3+1\r\n",
       UniformRobot("80.5", "-"),
       {{Kind::kChannel, 0, 0, 120.5}, {Kind::kChannel, 0, 3, 139.5}}},
      {"0+1\r\n5+-5\r\n", RobotCalibration{}, {{Kind::kChannel, 1, 5, -5}}},
      {"0+1\r\n2--300\r\n", UniformRobot("90", "+"), {{Kind::kChannel, 1, 2, 390}}},
      {"S-40\r\n0+20\r\n", UniformRobot("90", "+"), {{Kind::kSpeedCode, 1, 0, -1}}},
      {"0+1\r\nW-5\r\nW5\r\nS20,W-300\r\n",
       RobotCalibration{},
       {{Kind::kNegativeWait, 1, 0, -5}, {Kind::kNegativeWait, 3, 0, -300}}},
      {"0+1,x\r\n", RobotCalibration{}, {}},  // stopped at a malformed line: nothing to hold
  };
  for (const Case& c : cases) {
    // The script is printed on failure because the cases have no names.
    EXPECT_EQ(FindBoardValueProblems(ConvertMotion(c.script, c.robot)), c.problems) << c.script;
  }
}

TEST(BoardValueWarning, OneLineForEachScriptLineNamingItsFirstValue) {
  EXPECT_EQ(BoardValueWarning(ConvertMotion("0+20\r\n", UniformRobot("90", "+"))), "");
  EXPECT_EQ(BoardValueWarning(
                ConvertMotion("0+20,2+1\r\nW-5\r\nS-40\r\n1+1\r\n", UniformRobot("80.5", "+"))),
            "0行目: チャンネル 0 の値 100.5 は 0〜255 に収まりません。\r\n"
            "1行目: 待ち時間 -5 ms は負の値です（Arduino の delay() では約49.7日待ちます）。\r\n"
            "3行目: 速度コード -1 は 0〜255 に収まりません。");
  EXPECT_EQ(BoardValueWarning(ConvertMotion("0+1\r\nD0=1\r\n3+-1\r\n", RobotCalibration{})),
            "2行目: チャンネル 3 の値 -1 は 0〜255 に収まりません。");
}

TEST(BoardValueWarning, TenLinesAtMostAndHowManyMore) {
  std::string script;
  // With a home of 0.5 the poses give 0.5 to 12.5, so all 13 lines hold a fraction.
  for (int pose = 0; pose < 13; ++pose) script += "0+" + std::to_string(pose) + "\r\n";
  std::string expected;
  for (int line = 0; line < 10; ++line) {
    // The CR LF after the tenth line is also the separator before the closing count.
    expected += std::to_string(line) + "行目: チャンネル 0 の値 " + std::to_string(line) +
                ".5 は 0〜255 に収まりません。\r\n";
  }
  expected += "ほかに 3 行あります。";
  EXPECT_EQ(BoardValueWarning(ConvertMotion(script, UniformRobot("0.5", "+"))), expected);
}

}  // namespace
}  // namespace kanbelogen
