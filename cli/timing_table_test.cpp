#include "cli/timing_table.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

PreviewStep Step(PlaybackStep::Kind kind, int16_t line, int64_t startMs, int64_t durationMs,
                 int16_t speedCode = 0, int16_t travel = 0) {
  PreviewStep step;
  step.kind = kind;
  step.lineIndex = line;
  step.startMs = startMs;
  step.durationMs = durationMs;
  step.speedCode = speedCode;
  step.largestTravel = travel;
  return step;
}

TEST(TimingTable, KeepsItsColumnsForOrdinaryValues) {
  MotionPreview preview;
  preview.steps = {Step(PlaybackStep::Kind::kPose, 2, 0, 525, 9, 70),
                   Step(PlaybackStep::Kind::kTimer, 3, 525, 500),
                   Step(PlaybackStep::Kind::kDigital, 5, 1025, 1)};
  preview.totalMs = 1026;
  EXPECT_EQ(TimingTable(preview),
            "   行  種類      速度  移動量 待ち(ms)  経過(ms)\n"
            "    2  ポーズ       9      70      525       525\n"
            "    3  タイマー                    500      1025\n"
            "    5  デジタル                      1      1026\n"
            "合計 1026 ms (1.026 秒)\n");
}

// Negative speed codes and the waits of negative W values (which the sketch waits as 2^32 ms
// less the value) widen their columns, and every value still ends at its column's edge.
TEST(TimingTable, WidensAColumnForTheWidestValue) {
  MotionPreview preview;
  preview.steps = {Step(PlaybackStep::Kind::kPose, 32767, 0, 32767, -32768, -32768),
                   Step(PlaybackStep::Kind::kTimer, 5, 32767, 4294934528)};
  preview.totalMs = 4294967295;
  EXPECT_EQ(TimingTable(preview),
            "   行  種類       速度  移動量   待ち(ms)   経過(ms)\n"
            "32767  ポーズ   -32768  -32768      32767      32767\n"
            "    5  タイマー                4294934528 4294967295\n"
            "合計 4294967295 ms (4294967.295 秒)\n");
}

}  // namespace
}  // namespace kanbelogen
