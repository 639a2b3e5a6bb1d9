#pragma once

#include <array>
#include <cstdint>

#include "conversion/calibration.h"
#include "conversion/conversion.h"

namespace kanbelogen {

/// The 20 channel values of one pose as numbers: each the value its pose table text holds.
using PoseValues = std::array<double, kChannelCount>;

/// The travel the delay after pose 0 is computed from.
inline constexpr int16_t kFirstPoseTravel = 70;

/// The delay rule, in milliseconds: for speed codes of 8 or more, travel / (code - 7) * 15 in
/// double precision (quotient first), rounded halves to even; for codes of 7 or less, travel *
/// (9 - code) * 15 in integers. A delay above 32767 is 32767. REQUIRES: travel >= 0.
int16_t DelayForTravel(int16_t travel, int16_t speedCode);

/// The largest of the 20 channel travels between two poses: each the absolute difference
/// rounded halves to even, a travel above 32767 counting as 32767.
int16_t LargestTravel(const PoseValues& before, const PoseValues& after);

/// The delay after pose n >= 1 from the values of poses n - 1 and n and pose n's speed code.
int16_t MoveDelay(const PoseValues& before, const PoseValues& after, int16_t speedCode);

/// The delay after pose n (1 <= n < the number of pose lines): the delay rule applied to the
/// largest travel between rows n - 1 and n of `poseData` and entry n of `poseSpeed`. Entries
/// missing from the tables count as 0.
int16_t CalcMoveDelay(const PoseTable& poseData, const PoseSpeedList& poseSpeed, int16_t n);

/// The numbers one pose table row holds (all 0 for an empty row).
PoseValues PoseRowValues(const PoseRow& row);

}  // namespace kanbelogen
