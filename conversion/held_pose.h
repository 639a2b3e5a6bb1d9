#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "conversion/conversion.h"
#include "conversion/motion_playback.h"
#include "result/result.h"

namespace kanbelogen {

// Where a motion holds the robot at one of its lines or at one moment of its play, as the rows
// a live send puts on the robot outside a play.

/// The rows that put the robot in a pose: the servo row of the pose and, for a motion with
/// digital lines, the digital row of the outputs' state, each with the bytes the sketch stores
/// and its number in its table.
struct LiveFrames {
  int16_t servoNumber = 0;  ///< the row of Datas
  std::array<uint8_t, 26> servoRow{};
  /// The row of DGDatas; -1 for the state before the first digital line, every output off.
  int16_t digitalNumber = -1;
  std::optional<std::array<uint8_t, 8>> digitalRow;
  bool operator==(const LiveFrames&) const = default;
};

/// What a motion holds at one of its lines.
struct HeldPose {
  int16_t poseLine = 0;  ///< the index of the pose line whose row is held
  LiveFrames frames;
  bool operator==(const HeldPose&) const = default;
};

/// Why a line holds no pose to send.
enum class HeldPoseProblem {
  kNotConverted,  ///< the script stops at a line; the message is the conversion's
  kNoPoseYet,     ///< no pose line lies at or before the line
};

/// The pose that result, the conversion of a script, holds at the line lineIndex: the row of the
/// last pose line at or before it (after the end line, the last pose of the motion) and, where
/// the motion has digital lines, the states the playback has set by then: the row of the last
/// digital line at or before it, or every output off, as a conversion starts, before the first.
/// Refused with the conversion's message when it stopped at a line, and with "N行目までにポーズ行
/// がありません。" when no pose line comes first.
Result<HeldPose, HeldPoseProblem> HeldPoseAtLine(const ConversionResult& result, int lineIndex);

/// The servo row of the home pose, every channel at its home position, as the conversion writes
/// it for a pose line that sets each channel with no offset ("0+0,1+0, ... ,19+0") with
/// calibration; no digital row.
LiveFrames HomePoseFrames(const RobotCalibration& calibration);

/// The rows that a play of playback has last sent by atMs milliseconds after the motion's start:
/// its last servo row and, for a playback with digital rows, its last digital row (every output
/// off before the first). Nothing before the first servo row.
std::optional<LiveFrames> LiveFramesAtTime(const MotionPlayback& playback, int64_t atMs);

}  // namespace kanbelogen
