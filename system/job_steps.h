#pragma once

#include <chrono>
#include <functional>

#include "arduino/board_job.h"

namespace kanbelogen {

/// Takes a folder step or the 1200-baud touch of a job in place and reports how it went.
/// REQUIRES: step.kind is kCreateFolder, kPublishFolder or kTouchPort.
StepReport TakeQuickStep(const JobStep& step);

/// How long a board's boot loader may take to show its port after the touch.
inline constexpr std::chrono::milliseconds kBootloaderPortWait{10000};

/// Runs every step of job in this thread until it ends, calling onStep before each step. A
/// kWaitForPort step polls the serial ports for up to kBootloaderPortWait; avrdude writing the
/// board is ended as the default UploadWatchdog says, as in the window. Once an interruption is
/// noted (InterruptionGuard), the running program is stopped, no other step is taken and the job
/// ends as cancelled.
void RunJob(BoardJob& job, const std::function<void(const BoardJob&, const JobStep&)>& onStep);

}  // namespace kanbelogen
