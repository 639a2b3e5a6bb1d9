#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "conversion/conversion.h"

namespace kanbelogen {

/// The playback steps of `lines` (a script split into lines) before its first end line, in
/// order: a pose line is pose n and waits `poseDelays[n]` (0 when missing); a command line whose
/// GetWaitTime is not 0 waits that long (a wait out of range counts as 0); a digital line is
/// digital n and waits 1; other lines give no step. Pose and digital numbers count their own
/// kind of line from 0.
std::vector<PlaybackStep> ListPlaybackSteps(std::span<const std::string_view> lines,
                                            std::span<const int16_t> poseDelays);

}  // namespace kanbelogen
