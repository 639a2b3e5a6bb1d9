#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/step_sending.h"
#include "result/result.h"

namespace kanbelogen {

/// One frame of a playback: where its bytes lie and when the sketch writes it.
struct PlayedFrame {
  FrameSource source;
  std::size_t stepIndex = 0;  ///< the playback step (ConversionResult::playback) that writes it
  std::size_t offset = 0;     ///< its first byte in MotionPlayback::bytes
  std::size_t length = 0;
  int64_t startMs = 0;  ///< milliseconds after the motion's start
};

/// The byte stream a converted motion's sketch sends and when each frame starts: the frames in
/// the order the sketch writes them (in wireless mode each row after its header), each starting
/// when the delays before it have run out.
struct MotionPlayback {
  std::vector<uint8_t> bytes;
  std::vector<PlayedFrame> frames;
  int64_t totalMs = 0;  ///< when the last delay ends
};

/// Why a converted motion cannot be played.
enum class PlaybackProblem {
  kNotConverted,   ///< the conversion stopped at a line
  kNothingToPlay,  ///< no pose line
  kNegativeWait,   ///< a wait the sketch would take as about 49.7 days
  kMissingFrame,   ///< a step sends a row the conversion does not hold
};

using PlaybackResult = Result<MotionPlayback, PlaybackProblem>;

/// The byte the sketch stores for a table value, as the compiler makes it from the value's text:
/// a whole number modulo 256 (-5 gives 251, 300 gives 44), a fraction cut towards zero (120.5
/// gives 120) and held to 0 to 255 (-2.5 gives 0, 300.5 gives 255).
uint8_t SketchByte(double value);

/// The bytes of the servo row the sketch stores for frame (a row of result): 253, 26, 6, 1, the
/// speed code, the output values of channels 0 to 19 and 254, each as SketchByte makes it.
std::array<uint8_t, 26> ServoRowBytes(const ConversionResult& result, const ServoFrame& frame);

/// The bytes of the digital row the sketch stores for frame: 253, 8, 7, the states of outputs 0 to
/// 3 and 254.
std::array<uint8_t, 8> DigitalRowBytes(const DigitalFrame& frame);

/// The playback of result in mode. Refused, with a Japanese message naming the line, when a wait
/// is negative (the sketch would wait about 49.7 days), and when result did not run to its end or
/// has nothing to play.
PlaybackResult BuildMotionPlayback(const ConversionResult& result, ConversionMode mode);

}  // namespace kanbelogen
