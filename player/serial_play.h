#pragma once

#include <QSerialPort>
#include <atomic>
#include <optional>
#include <string>

#include "conversion/motion_player.h"
#include "player/serial_port_problem.h"

namespace kanbelogen {

/// Opens port on the port called name ("ttyUSB0", "COM3" or a path) at baud, 8 data bits, no
/// parity, one stop bit, no flow control. The problem when it cannot be opened or set up (the
/// port is then closed).
std::optional<SerialPortProblem> OpenSerialPort(QSerialPort& port, const std::string& name,
                                                uint32_t baud);

/// Lets the bytes written to port leave it (the last frame included) before it is closed.
void DrainSerialPort(QSerialPort& port);

/// Plays playback on port, open as OpenSerialPort opens it, on the calling thread, and returns
/// when the play has ended; the port stays open, except after it went away. The motion starts
/// startDelayMs after the call. Each step's frames are written together at the step's start,
/// timed by the monotonic clock against deadlines counted from the motion's start, so that no
/// error builds up; the play ends when the last delay has run out. stopRequested is read between
/// steps and while waiting: a step whose writing has begun is completed, and nothing is written
/// after it. Bytes the port receives are read and dropped. progress is called after each step.
/// A failure's message names portName at baud.
PlayOutcome PlayOnOpenPort(QSerialPort& port, const MotionPlayback& playback, int64_t startDelayMs,
                           const std::atomic<bool>& stopRequested, const PlayProgress& progress,
                           const std::string& portName, uint32_t baud);

/// Opens the serial port that request names (OpenSerialPort), plays playback on it
/// (PlayOnOpenPort, after request.startDelayMs) and closes it after the last frame has left.
/// REQUIRES: a Qt application object exists; the thread is a QThread or the main thread.
PlayOutcome PlayOnSerialPort(const MotionPlayback& playback, const PlayRequest& request,
                             const std::atomic<bool>& stopRequested, const PlayProgress& progress);

}  // namespace kanbelogen
