/*
 * Turns script lines into timed playback steps in one pass, with separate running counts for pose
 * and digital lines, and stops at the first end line.
 */
#include "conversion/playback_steps.h"

#include <cstddef>

#include "conversion/script_lines.h"
#include "conversion/wait_time.h"

namespace kanbelogen {

std::vector<PlaybackStep> ListPlaybackSteps(std::span<const std::string_view> lines,
                                            std::span<const int16_t> poseDelays) {
  std::vector<PlaybackStep> steps;
  steps.reserve(lines.size());
  int16_t pose = 0;
  int16_t digital = 0;
  // Scripts hold at most 32767 lines, so every index fits the 16-bit line index.
  const std::size_t count = lines.size() < kLineLimit ? lines.size() : kLineLimit;
  for (std::size_t index = 0; index < count; ++index) {
    const auto lineIndex = static_cast<int16_t>(index);
    switch (ClassifyLine(lines[index], index)) {
      case LineKind::kPose: {
        const auto at = static_cast<std::size_t>(pose);
        // The pose count, not the line index, picks the delay: with delays {40}, a second pose
        // line gets 0.
        const int16_t delay = at < poseDelays.size() ? poseDelays[at] : int16_t{0};
        // The count rises only here, after `at` was taken from it, so the number and the delay
        // belong to the same pose.
        steps.push_back({PlaybackStep::Kind::kPose, lineIndex, pose++, delay});
        break;
      }
      case LineKind::kCommand:
        // A wait that is absent and a wait of 0 both end as 0 and add no step; a negative wait is
        // kept.
        if (const int16_t wait = GetWaitTime(lines[index]).value_or(0); wait != 0) {
          steps.push_back({PlaybackStep::Kind::kTimer, lineIndex, 0, wait});
        }
        break;
      case LineKind::kDigital:
        steps.push_back({PlaybackStep::Kind::kDigital, lineIndex, digital++, 1});
        break;
      case LineKind::kEnd:
        return steps;
      case LineKind::kTitle:
      case LineKind::kIgnored:
        break;
    }
  }
  return steps;
}

}  // namespace kanbelogen
