#pragma once

#include <atomic>

#include "conversion/motion_player.h"

namespace kanbelogen {

/// Plays playback on the serial port that request names, on the calling thread, and returns
/// when the play has ended. The port is opened at request.baud, 8 data bits, no parity, one
/// stop bit, no flow control. Each step's frames are written together at the step's start,
/// timed by the monotonic clock against deadlines counted from the motion's start, so that no
/// error builds up; the play ends when the last delay has run out. stopRequested is read between
/// steps and while waiting: a step whose writing has begun is completed, and nothing is written
/// after it. Bytes the port receives are read and dropped. progress is called after each step.
/// REQUIRES: a Qt application object exists; the thread is a QThread or the main thread.
PlayOutcome PlayOnSerialPort(const MotionPlayback& playback, const PlayRequest& request,
                             const std::atomic<bool>& stopRequested, const PlayProgress& progress);

}  // namespace kanbelogen
