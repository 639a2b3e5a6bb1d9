/*
 * Runs short scripts through the line splitter and ListPlaybackSteps and compares the whole list
 * of steps, so a missing, extra or misplaced step fails as well as a wrong number.
 */
#include "conversion/playback_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "conversion/crlf_text_for_test.h"
#include "conversion/script_lines.h"

namespace kanbelogen {
namespace {

using Kind = PlaybackStep::Kind;
using Step = std::tuple<Kind, int16_t, int16_t, int16_t>;  // kind, line, number, delay

std::vector<Step> Steps(const std::string& script, const std::vector<int16_t>& delays) {
  const std::vector<std::string_view> lines = SplitScriptLines(script);
  std::vector<Step> steps;
  for (const PlaybackStep& step : ListPlaybackSteps(lines, delays)) {
    steps.emplace_back(step.kind, step.lineIndex, step.number, step.delay);
  }
  return steps;
}

TEST(ListPlaybackSteps, ListsEachPoseCommandAndDigitalLineUpToTheEndLine) {
  EXPECT_EQ(Steps(Join({"0+1", "W9", "S5", "D0=1", "0+2", "E", "0+3"}), {131, 40}),
            (std::vector<Step>{
                {Kind::kPose, 0, 0, 131},
                {Kind::kTimer, 1, 0, 9},
                {Kind::kDigital, 3, 0, 1},
                {Kind::kPose, 4, 1, 40},
            }));
  // "Wx" waits 1 and "W0" gives no step. The lower-case "e" ends the script too, so the last
  // digital line is left out.
  EXPECT_EQ(Steps(Join({"w-5", "Wx", "W0", "d1=1", "x", ";t", "e", "D0=1"}), {}),
            (std::vector<Step>{
                {Kind::kTimer, 0, 0, -5},
                {Kind::kTimer, 1, 0, 1},
                {Kind::kDigital, 3, 0, 1},
            }));
}

TEST(ListPlaybackSteps, AMissingPoseDelayCountsAsZero) {
  EXPECT_EQ(Steps(Join({"0+1", "0+2"}), {40}),
            (std::vector<Step>{{Kind::kPose, 0, 0, 40}, {Kind::kPose, 1, 1, 0}}));
}

}  // namespace
}  // namespace kanbelogen
