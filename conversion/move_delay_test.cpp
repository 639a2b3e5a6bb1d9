/*
 * Pins the delay rule from the bottom up: DelayForTravel on plain numbers, LargestTravel on pairs
 * of poses, then CalcMoveDelay, which joins the two. Expected delays are written out as numbers,
 * so a change in rounding, order of operations or capping shows up here.
 */
#include "conversion/move_delay.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kanbelogen {
namespace {

struct DelayCase {
  int16_t travel;
  int16_t speedCode;
  int16_t delay;
};

TEST(DelayForTravel, DividesFirstThenMultipliesAndRoundsHalvesToEven) {
  // Code 9 divides by 2, so odd travels land on halves: 3 gives 22.5 and so 22, 1 gives 7.5 and so
  // 8, 5 gives 37.5 and so 38.
  const DelayCase cases[] = {
      // Speed code 13: 25 / 6 * 15 is 62.50000000000001 in doubles, so 63 (exactly 62.5 gives 62).
      {25, 13, 63},
      {97, 13, 243},
      {197, 13, 493},
      {199, 13, 497},
      // Halves to even, and the rounding of fractions.
      {3, 9, 22},
      {1, 9, 8},
      {1, 15, 2},
      {5, 9, 38},
      {140, 11, 525},
      {0, 15, 0},
      {0, 4, 0},
      // Codes up to 7 multiply in integers.
      {8, 4, 600},
      {1, 7, 30},
      {1, 4, 75},
      {10, 0, 1350},
      {10, -5, 2100},
      {220, 4, 16500},
  };
  for (const DelayCase& c : cases) {
    EXPECT_EQ(DelayForTravel(c.travel, c.speedCode), c.delay)
        << "travel " << c.travel << " code " << c.speedCode;
  }
}

TEST(DelayForTravel, AfterPoseZeroDependsOnTheSpeedCodeOnly) {
  // The formula changes between codes 7 and 8: 70 * 2 * 15 = 2100, then 70 / 1 * 15 = 1050. Code
  // 11 gives 262.5, rounded to the even 262.
  const std::pair<int16_t, int16_t> cases[] = {
      {4, 5250}, {5, 4200}, {6, 3150}, {7, 2100}, {8, 1050}, {9, 525},  {10, 350},
      {11, 262}, {12, 210}, {13, 175}, {14, 150}, {15, 131}, {0, 9450}, {-22, 32550},
  };
  for (const auto& [code, delay] : cases) {
    EXPECT_EQ(DelayForTravel(kFirstPoseTravel, code), delay) << "code " << code;
  }
}

TEST(DelayForTravel, DelaysAboveSixteenBitsAreCappedAt32767) {
  // Neighbours sit on either side of the cap: at code 4, 436 * 75 = 32700 passes and 437 * 75 =
  // 32775 is held; at code 8, 2184 * 15 = 32760 passes and 2185 * 15 = 32775 is held.
  const DelayCase cases[] = {
      {437, 4, 32767},        {436, 4, 32700},   {70, -23, 32767},
      {70, -32768, 32767},    {32767, 8, 32767}, {32767, 15, 32767},
      {32767, -32768, 32767}, {2184, 8, 32760},  {2185, 8, 32767},
  };
  for (const DelayCase& c : cases) {
    EXPECT_EQ(DelayForTravel(c.travel, c.speedCode), c.delay)
        << "travel " << c.travel << " code " << c.speedCode;
  }
}

// Channels not given stay 0; first must hold at most 20 values, the size of a pose.
PoseValues Values(std::initializer_list<double> first) {
  PoseValues values{};
  std::size_t channel = 0;
  for (double value : first) values[channel++] = value;
  return values;
}

TEST(LargestTravel, TakesTheLargestRoundedDifference) {
  EXPECT_EQ(LargestTravel(Values({120, 100, 0}), Values({95, 100, 140})), 140);
  EXPECT_EQ(LargestTravel(Values({95, 100, 140}), Values({95, 92, 140})), 8);
  EXPECT_EQ(LargestTravel(Values({10}), Values({10})), 0);
  EXPECT_EQ(LargestTravel(Values({100.5}), Values({98})), 2);  // 2.5 to even
  EXPECT_EQ(LargestTravel(Values({100.5}), Values({97})), 4);  // 3.5 to even
  // Only channel 19 moves, so the loop has to reach the last channel.
  EXPECT_EQ(LargestTravel(Values({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}),
                          Values({})),
            5);
  EXPECT_EQ(LargestTravel(Values({-1e300}), Values({1e300})), 32767);
  // 32767.5 rounds to the even 32768, which no longer fits 16 bits and is capped.
  EXPECT_EQ(LargestTravel(Values({0}), Values({32767.5})), 32767);
}

struct MoveCase {
  PoseValues before;
  PoseValues after;
  int16_t speedCode;
  int16_t delay;
};

TEST(CalcMoveDelay, AppliesTheDelayRuleToTheLargestTravel) {
  // The travel is rounded before the rule applies: 2.5 left as it is would give 4.69 and so 5, not
  // the 4 expected below.
  const MoveCase cases[] = {
      // The playback example: travels 25, 0, 140 at code 11, then 0, 8, 0 at code 4.
      {Values({120, 100, 0}), Values({95, 100, 140}), 11, 525},
      {Values({95, 100, 140}), Values({95, 92, 140}), 4, 600},
      // A pose equal to the one before it waits 0.
      {Values({95, 92, 140}), Values({95, 92, 140}), 15, 0},
      // A channel first named at this pose travels its whole value.
      {Values({}), Values({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}), 15, 188},
      // A fractional travel of 2.5 rounds to 2, then 2 / 8 * 15 = 3.75.
      {Values({100.5}), Values({98}), 15, 4},
      {Values({0}), Values({220}), 4, 16500},
  };
  for (const MoveCase& c : cases) {
    EXPECT_EQ(CalcMoveDelay(c.before, c.after, c.speedCode), c.delay)
        << "code " << c.speedCode << " delay " << c.delay;
  }
}

}  // namespace
}  // namespace kanbelogen
