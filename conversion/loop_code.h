#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion.h"

namespace kanbelogen {

/// Appends the playback block to `resultText`: CR LF, CR LF, then one statement group per pose,
/// command and digital line of `script` before its first end line (wireless headers m0/m1/m2 and
/// DGm0/DGm1/DGm2 when `mode` is 1). Pose delays come from `poseSpeed` entry 0 for pose 0
/// and from CalcMoveDelay for later poses; command lines write their non-zero GetWaitTime.
/// REQUIRES: the tables hold one row per pose line, in script order (missing rows count as 0).
void MakeLoopCode(std::string_view script, ConversionMode mode, const PoseTable& poseData,
                  const PoseSpeedList& poseSpeed, std::string& resultText);

/// The delays after each pose, pose 0 first: the delay rule on travel 70 and `poseSpeed` entry 0,
/// then CalcMoveDelay for each later pose; `poseCount` entries.
std::vector<int16_t> PoseDelays(const PoseTable& poseData, const PoseSpeedList& poseSpeed,
                                std::size_t poseCount);

/// MakeLoopCode on a script already split into lines, with the delay after each pose given
/// (pose n's delay is `poseDelays[n]`; a missing entry counts as 0); also records each statement
/// group in `playback`.
void AppendPlaybackBlock(std::span<const std::string_view> lines, ConversionMode mode,
                         std::span<const int16_t> poseDelays, std::string& resultText,
                         std::vector<PlaybackStep>& playback);

}  // namespace kanbelogen
