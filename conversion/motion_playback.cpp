/*
 * Turns a converted motion into the bytes its sketch sends, with a start time for each frame.
 * BuildMotionPlayback first refuses results it cannot play, then walks the playback steps in
 * order: SendingOf names the rows a step sends, AppendFrame looks each one up and appends its
 * bytes, and the step's delay moves the clock on for the next step. ServoRowBytes and
 * DigitalRowBytes lay out the rows, with SketchByte narrowing the values to bytes.
 */
#include "conversion/motion_playback.h"

#include <cmath>

namespace kanbelogen {
namespace {

constexpr uint8_t kFrameStart = 253;
constexpr uint8_t kFrameEnd = 254;

template <std::size_t N>
void Append(const std::array<uint8_t, N>& row, std::vector<uint8_t>& out) {
  out.insert(out.end(), row.begin(), row.end());
}

/// Appends the frame's bytes; false when the result holds no such row.
bool AppendFrame(const ConversionResult& result, FrameSource source, std::vector<uint8_t>& out) {
  // A negative index wraps to a huge value here; the sign test on the next line returns before it
  // is used.
  const auto index = static_cast<std::size_t>(source.index);
  if (source.index < 0) return false;
  switch (source.array) {
    case FrameArray::kHeader: {
      const auto& headers = WirelessHeaders();
      if (index >= headers.size()) return false;
      Append(headers[index].bytes, out);
      return true;
    }
    case FrameArray::kDatas:
      if (index >= result.servoFrames.size()) return false;
      Append(ServoRowBytes(result, result.servoFrames[index]), out);
      return true;
    case FrameArray::kDGDatas:
      if (index >= result.digitalFrames.size()) return false;
      Append(DigitalRowBytes(result.digitalFrames[index]), out);
      return true;
  }
  return false;
}

PlaybackResult Refused(PlaybackProblem problem, std::string message) {
  return Failure<PlaybackProblem>{problem, std::move(message)};
}

std::string NegativeWaitMessage(const PlaybackStep& step) {
  return std::to_string(step.lineIndex) + "行目の待ち時間 " + std::to_string(step.delay) +
         " ms は負の数のため再生できません (Arduino では約49.7日の待ちになります)。";
}

}  // namespace

uint8_t SketchByte(double value) {
  // The conversion writes no such text; a byte must still come out.
  if (!std::isfinite(value)) return 0;
  if (value == std::trunc(value)) {
    // fmod keeps the sign of value: -5 stays -5 and becomes 251, while -256 leaves -0.0, which is
    // not below 0 and gives 0.
    const double wrapped = std::fmod(value, 256.0);
    return static_cast<uint8_t>(wrapped < 0 ? wrapped + 256.0 : wrapped);
  }
  const double whole = std::trunc(value);
  if (whole <= 0) return 0;
  if (whole >= 255) return 255;
  return static_cast<uint8_t>(whole);
}

std::array<uint8_t, 26> ServoRowBytes(const ConversionResult& result, const ServoFrame& frame) {
  std::array<uint8_t, 26> row{kFrameStart, 26, 6, 1, SketchByte(frame.speedCode)};
  // Five lead bytes, the channel values at 5 to 24, the end byte at 25: OutputValues must yield
  // exactly 20 values to fill the row.
  std::size_t at = 5;
  for (double value : OutputValues(result, frame)) row[at++] = SketchByte(value);
  row[at] = kFrameEnd;
  return row;
}

std::array<uint8_t, 8> DigitalRowBytes(const DigitalFrame& frame) {
  std::array<uint8_t, 8> row{kFrameStart, 8, 7};
  std::size_t at = 3;
  for (int16_t state : frame.states) row[at++] = SketchByte(state);
  row[at] = kFrameEnd;
  return row;
}

PlaybackResult BuildMotionPlayback(const ConversionResult& result, ConversionMode mode) {
  if (result.failure) {
    return Refused(PlaybackProblem::kNotConverted, "変換できなかったモーションは再生できません。");
  }
  if (result.playback.empty() || result.servoFrames.empty()) {
    return Refused(PlaybackProblem::kNothingToPlay, "再生するポーズ行がありません。");
  }
  // The waits are checked before a frame is built, so the first negative one in playback order is
  // the one reported.
  for (const PlaybackStep& step : result.playback) {
    if (step.delay < 0) return Refused(PlaybackProblem::kNegativeWait, NegativeWaitMessage(step));
  }
  MotionPlayback playback;
  int64_t now = 0;
  for (std::size_t stepIndex = 0; stepIndex < result.playback.size(); ++stepIndex) {
    const StepSending sending = SendingOf(result.playback[stepIndex], mode);
    for (const FrameSource& source : sending.Frames()) {
      // Taken before the append, so that offset and the growth of bytes delimit just this frame.
      const std::size_t offset = playback.bytes.size();
      if (!AppendFrame(result, source, playback.bytes)) {
        return Refused(PlaybackProblem::kMissingFrame,
                       "変換結果にないフレームを送ろうとしました。");
      }
      playback.frames.push_back({source, stepIndex, offset, playback.bytes.size() - offset, now});
    }
    // The clock moves only after the step's frames are stored, so a wireless header and its row
    // share one start time.
    now += SketchDelayMs(sending.delay);
  }
  playback.totalMs = now;
  return playback;
}

}  // namespace kanbelogen
