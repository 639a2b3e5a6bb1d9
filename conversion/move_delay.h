#pragma once

#include <array>
#include <cstdint>

#include "conversion/calibration.h"

namespace kanbelogen {

/// The 20 channel values of one pose, before direction inversion.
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

/// The delay after pose n >= 1: the delay rule on the largest travel from pose n - 1 (`before`)
/// to pose n (`after`) and pose n's speed code.
int16_t CalcMoveDelay(const PoseValues& before, const PoseValues& after, int16_t speedCode);

}  // namespace kanbelogen
