#include "player/serial_play.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#ifndef _WIN32
#include <termios.h>
#endif

namespace kanbelogen {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

/// The longest the wait between frames blocks before it looks at the stop request again.
constexpr milliseconds kWaitSlice{20};
/// The last stretch before a deadline is slept with the clock's precision instead of the port's
/// millisecond waits.
constexpr milliseconds kPreciseStretch{3};

enum class WaitEnd { kReached, kStopped, kVanished };

/// How a play ends that problem stopped after framesSent frames, with its message.
PlayOutcome FailedPlay(SerialPortProblem problem, const std::string& port, uint32_t baud,
                       std::size_t framesSent) {
  PlayProblem kind = PlayProblem::kPortNotOpened;
  if (problem == SerialPortProblem::kVanished || problem == SerialPortProblem::kConnectionLost) {
    kind = PlayProblem::kPortLost;
  } else if (problem == SerialPortProblem::kWriteTimeout) {
    kind = PlayProblem::kWriteTimedOut;
  }
  return PlayOutcome{PlayOutcome::Ending::kFailed, framesSent,
                     Failure<PlayProblem>{kind, SerialPortProblemMessage(problem, port, baud)}};
}

class SerialPlay {
 public:
  SerialPlay(QSerialPort& port, const MotionPlayback& playback, const std::atomic<bool>& stop,
             const PlayProgress& progress, const std::string& portName, uint32_t baud)
      : port_(port),
        playback_(playback),
        stop_(stop),
        progress_(progress),
        portName_(portName),
        baud_(baud) {}

  PlayOutcome Run(int64_t startDelayMs) {
    const Clock::time_point start = Clock::now() + milliseconds(startDelayMs);
    const std::vector<PlayedFrame>& frames = playback_.frames;
    std::size_t next = 0;
    while (next < frames.size()) {
      const WaitEnd waited = WaitUntil(start + milliseconds(frames[next].startMs));
      if (waited == WaitEnd::kStopped) return Ended(PlayOutcome::Ending::kStopped);
      if (waited == WaitEnd::kVanished) return Failed(SerialPortProblem::kVanished);
      const std::size_t stepEnd = StepEnd(next);
      if (auto problem = Write(next, stepEnd)) return Failed(*problem);
      sent_ = stepEnd;
      next = stepEnd;
      if (progress_) progress_(sent_, ElapsedMs(start));
    }
    // Every frame is out: a stop now ends the play as completed.
    if (WaitUntil(start + milliseconds(playback_.totalMs)) == WaitEnd::kVanished) {
      return Failed(SerialPortProblem::kVanished);
    }
    return Ended(PlayOutcome::Ending::kCompleted);
  }

 private:
  /// The index after the last frame of the step that frame `first` belongs to.
  std::size_t StepEnd(std::size_t first) const {
    const std::vector<PlayedFrame>& frames = playback_.frames;
    std::size_t end = first + 1;
    while (end < frames.size() && frames[end].stepIndex == frames[first].stepIndex) ++end;
    return end;
  }

  /// Waits for deadline, dropping what the port receives and watching it for going away.
  WaitEnd WaitUntil(Clock::time_point deadline) {
    while (true) {
      if (stop_.load()) return WaitEnd::kStopped;
      const Clock::time_point now = Clock::now();
      if (now >= deadline) return WaitEnd::kReached;
      const auto remaining = deadline - now;
      if (remaining <= kPreciseStretch) {
        std::this_thread::sleep_until(deadline);
        continue;
      }
      const auto slice = std::min(
          kWaitSlice, std::chrono::duration_cast<milliseconds>(remaining - kPreciseStretch));
      if (port_.waitForReadyRead(static_cast<int>(slice.count()))) port_.readAll();
      if (SerialPortIsGone(port_.error())) return WaitEnd::kVanished;
      port_.clearError();
    }
  }

  /// Writes the frames [first, end) and waits until the port has taken all of them.
  std::optional<SerialPortProblem> Write(std::size_t first, std::size_t end) {
    const std::vector<PlayedFrame>& frames = playback_.frames;
    const std::size_t offset = frames[first].offset;
    const std::size_t length = frames[end - 1].offset + frames[end - 1].length - offset;
    const char* data = reinterpret_cast<const char*>(playback_.bytes.data()) + offset;
    if (port_.write(data, static_cast<qint64>(length)) != static_cast<qint64>(length)) {
      return SerialPortProblem::kVanished;
    }
    while (port_.bytesToWrite() > 0) {
      if (port_.waitForBytesWritten(WriteTimeoutMs(length))) continue;
      if (SerialPortIsGone(port_.error())) return SerialPortProblem::kVanished;
      return SerialPortProblem::kWriteTimeout;
    }
    return std::nullopt;
  }

  /// Ten bits a byte at the baud rate, ten times over, and a second.
  int WriteTimeoutMs(std::size_t length) const {
    const uint64_t bits = uint64_t{length} * 10 * 10;
    return static_cast<int>(std::min<uint64_t>(bits * 1000 / baud_ + 1000, 60000));
  }

  int64_t ElapsedMs(Clock::time_point start) const {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
  }

  PlayOutcome Ended(PlayOutcome::Ending ending) { return PlayOutcome{ending, sent_, {}}; }

  PlayOutcome Failed(SerialPortProblem problem) {
    // A port that went away is closed; one that only timed out stays open for its owner.
    if (problem == SerialPortProblem::kVanished) port_.close();
    return FailedPlay(problem, portName_, baud_, sent_);
  }

  QSerialPort& port_;
  const MotionPlayback& playback_;
  const std::atomic<bool>& stop_;
  const PlayProgress& progress_;
  const std::string& portName_;
  const uint32_t baud_;
  std::size_t sent_ = 0;
};

}  // namespace

std::optional<SerialPortProblem> OpenSerialPort(QSerialPort& port, const std::string& name,
                                                uint32_t baud) {
  port.setPortName(QString::fromStdString(name));
  if (!port.open(QIODevice::ReadWrite)) {
    return OpenProblem(port.error(), UserMayOpen(port.portName()));
  }
  const bool baudFits =
      baud > 0 && baud <= static_cast<uint32_t>(std::numeric_limits<qint32>::max());
  if (!baudFits || !port.setBaudRate(static_cast<qint32>(baud))) {
    port.close();
    return SerialPortProblem::kUnsupportedBaud;
  }
  const bool framed =
      port.setDataBits(QSerialPort::Data8) && port.setParity(QSerialPort::NoParity) &&
      port.setStopBits(QSerialPort::OneStop) && port.setFlowControl(QSerialPort::NoFlowControl);
  if (!framed) {
    port.close();
    return SerialPortProblem::kCannotOpen;
  }
  port.clearError();
  return std::nullopt;
}

void DrainSerialPort(QSerialPort& port) {
  while (port.isOpen() && port.bytesToWrite() > 0 && port.waitForBytesWritten(1000)) {
  }
#ifndef _WIN32
  if (port.isOpen() && port.handle() >= 0) ::tcdrain(port.handle());
#else
  // Each write has waited until the port took its bytes.
  (void)port;
#endif
}

PlayOutcome PlayOnOpenPort(QSerialPort& port, const MotionPlayback& playback, int64_t startDelayMs,
                           const std::atomic<bool>& stopRequested, const PlayProgress& progress,
                           const std::string& portName, uint32_t baud) {
  return SerialPlay(port, playback, stopRequested, progress, portName, baud).Run(startDelayMs);
}

PlayOutcome PlayOnSerialPort(const MotionPlayback& playback, const PlayRequest& request,
                             const std::atomic<bool>& stopRequested, const PlayProgress& progress) {
  QSerialPort port;
  if (const auto problem = OpenSerialPort(port, request.port, request.baud)) {
    return FailedPlay(*problem, request.port, request.baud, 0);
  }
  PlayOutcome outcome = PlayOnOpenPort(port, playback, request.startDelayMs, stopRequested,
                                       progress, request.port, request.baud);
  DrainSerialPort(port);
  port.close();
  return outcome;
}

}  // namespace kanbelogen
