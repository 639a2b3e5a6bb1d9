#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "conversion/conversion.h"

namespace kanbelogen {

/// One played statement group of a converted motion, on the sketch's time line.
struct PreviewStep {
  PlaybackStep::Kind kind = PlaybackStep::Kind::kPose;
  int16_t lineIndex = 0;      ///< the script line that wrote it
  int16_t number = 0;         ///< pose number or digital number (0 for a timer wait)
  int64_t startMs = 0;        ///< when its frame is sent (or its wait begins)
  int64_t durationMs = 0;     ///< the delay that follows: pose delay, wait, or 1
  int16_t speedCode = 0;      ///< pose steps: the speed code of the frame row
  int16_t largestTravel = 0;  ///< pose steps: the travel the delay came from (70 for pose 0)
};

/// The timing of a whole converted motion: what the generated sketch plays, and when.
struct MotionPreview {
  std::vector<PreviewStep> steps;  ///< in script order
  /// Per pose number, each channel's value after the pose, as the script sets it (before
  /// direction inversion).
  std::vector<std::array<double, kChannelCount>> poseValues;
  /// Per digital number, the states of outputs 0 to 3 after the digital line.
  std::vector<std::array<int16_t, kDigitalOutputCount>> digitalStates;
  int64_t totalMs = 0;  ///< the time at which the last delay ends
};

/// Builds the timing of a conversion that ran to its end; an empty preview for one that did not.
MotionPreview BuildMotionPreview(const ConversionResult& result);

}  // namespace kanbelogen
