/*
 * Finds the servo and digital rows in force at a script line or at a moment of play. Both lookups
 * take the latest servo row not after the asked point and add a digital row only if the motion has
 * one anywhere, falling back to all outputs off before the first. The home pose goes through the
 * line lookup too, by converting a script of one pose line.
 */
#include "conversion/held_pose.h"

#include <algorithm>
#include <string>

#include "conversion/pose_line_edit.h"

namespace kanbelogen {
namespace {

using Kind = PlaybackStep::Kind;

/// The row of the last step of kind at or before lineIndex; nothing when none comes first.
std::optional<PlaybackStep> LastStepAtOrBefore(const ConversionResult& result, Kind kind,
                                               int lineIndex) {
  std::optional<PlaybackStep> last;
  for (const PlaybackStep& step : result.playback) {
    // Stopping here relies on playback being in line order; otherwise a matching step further on
    // would be missed.
    if (step.lineIndex > lineIndex) break;
    if (step.kind == kind) last = step;
  }
  return last;
}

template <std::size_t N>
std::array<uint8_t, N> RowAt(const MotionPlayback& playback, const PlayedFrame& frame) {
  std::array<uint8_t, N> row{};
  // A frame of another length, or one reaching past the stored bytes, gives a row of zeros.
  if (frame.length == N && frame.offset + N <= playback.bytes.size()) {
    std::copy_n(playback.bytes.begin() + static_cast<std::ptrdiff_t>(frame.offset), N, row.begin());
  }
  return row;
}

}  // namespace

Result<HeldPose, HeldPoseProblem> HeldPoseAtLine(const ConversionResult& result, int lineIndex) {
  if (result.failure) {
    return Failure<HeldPoseProblem>{HeldPoseProblem::kNotConverted, result.failure->message};
  }
  const std::optional<PlaybackStep> pose = LastStepAtOrBefore(result, Kind::kPose, lineIndex);
  // Cast to size_t, a negative number would be huge and so be refused here as well.
  if (!pose || static_cast<std::size_t>(pose->number) >= result.servoFrames.size()) {
    return Failure<HeldPoseProblem>{
        HeldPoseProblem::kNoPoseYet,
        std::to_string(std::max(lineIndex, 0)) + "行目までにポーズ行がありません。"};
  }
  HeldPose held;
  held.poseLine = pose->lineIndex;
  held.frames.servoNumber = pose->number;
  held.frames.servoRow = ServoRowBytes(result, result.servoFrames[pose->number]);
  if (!result.digitalFrames.empty()) {
    const std::optional<PlaybackStep> digital =
        LastStepAtOrBefore(result, Kind::kDigital, lineIndex);
    const bool known =
        digital && static_cast<std::size_t>(digital->number) < result.digitalFrames.size();
    held.frames.digitalNumber = known ? digital->number : -1;
    held.frames.digitalRow =
        DigitalRowBytes(known ? result.digitalFrames[digital->number] : DigitalFrame{});
  }
  return held;
}

LiveFrames HomePoseFrames(const RobotCalibration& calibration) {
  const std::string home = PoseLineOf({}, {}, "");
  const auto held = HeldPoseAtLine(ConvertMotion(home, calibration), 0);
  // The line converts with any calibration: each field names its channel with a numeric offset.
  return held ? held->frames : LiveFrames{};
}

std::optional<LiveFrames> LiveFramesAtTime(const MotionPlayback& playback, int64_t atMs) {
  std::optional<LiveFrames> frames;
  const PlayedFrame* digital = nullptr;
  bool hasDigitalRows = false;
  for (const PlayedFrame& frame : playback.frames) {
    if (frame.source.array == FrameArray::kDGDatas) hasDigitalRows = true;
    // Skips rather than stops, since hasDigitalRows must also count rows still to come: with a
    // servo row at 0 ms and the first digital row at 500 ms, a query at 100 ms reports number -1
    // and outputs off. A frame starting exactly at atMs counts as sent.
    if (frame.startMs > atMs) continue;
    if (frame.source.array == FrameArray::kDatas) {
      if (!frames) frames.emplace();
      frames->servoNumber = frame.source.index;
      frames->servoRow = RowAt<26>(playback, frame);
    } else if (frame.source.array == FrameArray::kDGDatas) {
      digital = &frame;
    }
  }
  // Digital rows alone give no result: without a servo row by atMs, frames stays empty.
  if (frames && hasDigitalRows) {
    frames->digitalNumber = digital ? digital->source.index : -1;
    frames->digitalRow = digital ? RowAt<8>(playback, *digital) : DigitalRowBytes({});
  }
  return frames;
}

}  // namespace kanbelogen
