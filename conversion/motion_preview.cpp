/*
 * Lays the steps of a converted motion on a time line in milliseconds. BuildMotionPreview copies
 * the pose and digital tables first, then walks result.playback, starting each step where the
 * delay of the one before ended; DescribePose adds speed code and travel to pose steps.
 */
#include "conversion/motion_preview.h"

#include <cstddef>

#include "conversion/move_delay.h"
#include "conversion/step_sending.h"

namespace kanbelogen {
namespace {

std::vector<PoseValues> PoseValueRows(const ConversionResult& result) {
  std::vector<PoseValues> values;
  values.reserve(result.servoFrames.size());
  for (const ServoFrame& frame : result.servoFrames) values.push_back(frame.channelValues);
  return values;
}

std::vector<std::array<int16_t, kDigitalOutputCount>> DigitalStates(
    const ConversionResult& result) {
  std::vector<std::array<int16_t, kDigitalOutputCount>> states;
  states.reserve(result.digitalFrames.size());
  for (const DigitalFrame& frame : result.digitalFrames) states.push_back(frame.states);
  return states;
}

/// Fills the speed code and the travel of a pose step from the tables.
void DescribePose(const ConversionResult& result, const MotionPreview& preview, PreviewStep& step) {
  const auto pose = static_cast<std::size_t>(step.number);
  // A pose number outside the table leaves speed code and travel at 0.
  if (step.number < 0 || pose >= preview.poseValues.size()) return;
  step.speedCode = result.servoFrames[pose].speedCode;
  step.largestTravel = pose == 0
                           ? kFirstPoseTravel
                           : LargestTravel(preview.poseValues[pose - 1], preview.poseValues[pose]);
}

}  // namespace

MotionPreview BuildMotionPreview(const ConversionResult& result) {
  MotionPreview preview;
  if (result.failure || result.playback.empty() || result.servoFrames.empty()) return preview;
  // Filled before the loop, because DescribePose measures travel between rows of poseValues.
  preview.poseValues = PoseValueRows(result);
  preview.digitalStates = DigitalStates(result);
  preview.steps.reserve(result.playback.size());
  int64_t now = 0;
  for (const PlaybackStep& played : result.playback) {
    PreviewStep& step = preview.steps.emplace_back();
    step.kind = played.kind;
    step.lineIndex = played.lineIndex;
    step.number = played.number;
    step.startMs = now;
    // A negative wait is kept, not refused as in BuildMotionPlayback: -5 lasts 4294967291 ms,
    // which is why the clock has 64 bits.
    step.durationMs = SketchDelayMs(played.delay);
    if (step.kind == PlaybackStep::Kind::kPose) DescribePose(result, preview, step);
    now += step.durationMs;
  }
  preview.totalMs = now;
  return preview;
}

}  // namespace kanbelogen
