/*
 * Turns the move between two poses into a wait: CalcMoveDelay takes the largest channel travel,
 * rounded to a whole number, and DelayForTravel scales it by the speed code. Both results are
 * capped before they are narrowed to 16 bits.
 */
#include "conversion/move_delay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kanbelogen {
namespace {

constexpr int64_t kLongestDelay = 32767;
constexpr double kLongestTravel = 32767.0;
constexpr int16_t kSlowestCountedCode = 7;

int16_t CappedDelay(int64_t delay) {
  return static_cast<int16_t>(delay > kLongestDelay ? kLongestDelay : delay);
}

}  // namespace

int16_t DelayForTravel(int16_t travel, int16_t speedCode) {
  if (speedCode > kSlowestCountedCode) {
    // The order matters: 25 / 6 * 15 comes out just above 62.5 and rounds to 63, while 25 * 15 / 6
    // would give 62.
    const double quotient = static_cast<double>(travel) / (speedCode - kSlowestCountedCode);
    const double product = quotient * 15.0;
    return CappedDelay(static_cast<int64_t>(std::nearbyint(product)));
  }
  // Multiplied in 64 bits, since 32767 * 32777 * 15 does not fit in 32.
  return CappedDelay(int64_t{travel} * (9 - int64_t{speedCode}) * 15);
}

int16_t LargestTravel(const PoseValues& before, const PoseValues& after) {
  // Rounding never reverses an order, so the largest rounded travel is the rounded largest one.
  double largest = 0.0;
  for (std::size_t channel = 0; channel < before.size(); ++channel) {
    largest = std::max(largest, std::fabs(after[channel] - before[channel]));
  }
  const double rounded = std::nearbyint(largest);
  return static_cast<int16_t>(rounded > kLongestTravel ? kLongestTravel : rounded);
}

int16_t CalcMoveDelay(const PoseValues& before, const PoseValues& after, int16_t speedCode) {
  return DelayForTravel(LargestTravel(before, after), speedCode);
}

}  // namespace kanbelogen
