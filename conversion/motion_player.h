#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "conversion/motion_playback.h"
#include "result/result.h"

namespace kanbelogen {

/// Where and how a motion is played: a serial port and its settings.
struct PlayRequest {
  std::string port;  ///< the port's name ("ttyUSB0", "COM3") or path ("/dev/ttyUSB0")
  uint32_t baud = 0;
  /// Time to wait after opening the port before the motion's start; a board that resets when its
  /// port is opened needs it to start its sketch.
  int64_t startDelayMs = 0;
};

/// Why a play failed.
enum class PlayProblem {
  kPortNotOpened,  ///< the port could not be opened or set up
  kPortLost,       ///< the port went away while the motion played
  kWriteTimedOut,  ///< a frame did not go out in time
};

/// How a play ended.
struct PlayOutcome {
  enum class Ending {
    kCompleted,  ///< every frame was sent and the last delay ran out
    kStopped,    ///< stopped on request after a whole step; nothing was sent after it
    kFailed,     ///< the port could not be opened, set up or written, or went away
  };
  Ending ending = Ending::kCompleted;
  std::size_t framesSent = 0;
  /// Set exactly when the play failed (kFailed): why, with the Japanese message for the user.
  std::optional<Failure<PlayProblem>> failure;
};

/// After each written step: the number of frames sent so far and the milliseconds since the
/// motion's start.
using PlayProgress = std::function<void(std::size_t framesSent, int64_t elapsedMs)>;

/// Plays a motion on a serial port. The core knows no serial port; the program that plays hands
/// the command line an implementation built on one.
class MotionPlayer {
 public:
  virtual ~MotionPlayer() = default;
  /// Sends playback's frames at their times and returns when the play has ended. progress is
  /// called on the caller's thread. An interrupt from the terminal (Ctrl+C) stops the play as a
  /// stop request does.
  virtual PlayOutcome Play(const MotionPlayback& playback, const PlayRequest& request,
                           const PlayProgress& progress) = 0;
};

}  // namespace kanbelogen
