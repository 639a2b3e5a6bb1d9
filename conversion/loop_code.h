#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/move_delay.h"

namespace kanbelogen {

/// Appends the playback block to `resultText`: CR LF, CR LF, then one statement group per pose,
/// command and digital line of `script` before its first end line (wireless headers m0/m1/m2 and
/// DGm0/DGm1/DGm2 when `modeIndex` is 1). Pose delays come from `poseSpeed` entry 0 for pose 0
/// and from CalcMoveDelay for later poses; command lines write their non-zero GetWaitTime.
/// REQUIRES: the tables hold one row per pose line, in script order (missing rows count as 0).
void MakeLoopCode(std::string_view script, int16_t modeIndex, const PoseTable& poseData,
                  const PoseSpeedList& poseSpeed, std::string& resultText);

/// MakeLoopCode on a script already split into lines and on pose values already read as numbers;
/// also records each statement group in `playback`.
void AppendPlaybackBlock(std::span<const std::string_view> lines, int16_t modeIndex,
                         std::span<const PoseValues> poseValues, std::span<const int16_t> poseSpeed,
                         std::string& resultText, std::vector<PlaybackStep>& playback);

}  // namespace kanbelogen
