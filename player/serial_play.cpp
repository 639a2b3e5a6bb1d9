#include "player/serial_play.h"

#include <QSerialPort>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "player/serial_port_problem.h"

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

bool PortGone(QSerialPort::SerialPortError error) {
  return error == QSerialPort::ReadError || error == QSerialPort::WriteError ||
         error == QSerialPort::ResourceError || error == QSerialPort::NotOpenError;
}

class SerialPlay {
 public:
  SerialPlay(const MotionPlayback& playback, const PlayRequest& request,
             const std::atomic<bool>& stopRequested, const PlayProgress& progress)
      : playback_(playback), request_(request), stop_(stopRequested), progress_(progress) {}

  PlayOutcome Run() {
    if (auto problem = Open()) return Failed(*problem);
    const Clock::time_point start = Clock::now() + milliseconds(request_.startDelayMs);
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
  std::optional<SerialPortProblem> Open() {
    port_.setPortName(QString::fromStdString(request_.port));
    if (!port_.open(QIODevice::ReadWrite)) {
      return OpenProblem(port_.error(), UserMayOpen(port_.portName()));
    }
    const bool baudFits =
        request_.baud > 0 &&
        request_.baud <= static_cast<uint32_t>(std::numeric_limits<qint32>::max());
    if (!baudFits || !port_.setBaudRate(static_cast<qint32>(request_.baud))) {
      return SerialPortProblem::kUnsupportedBaud;
    }
    const bool framed =
        port_.setDataBits(QSerialPort::Data8) && port_.setParity(QSerialPort::NoParity) &&
        port_.setStopBits(QSerialPort::OneStop) && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!framed) return SerialPortProblem::kCannotOpen;
    port_.clearError();
    return std::nullopt;
  }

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
      if (PortGone(port_.error())) return WaitEnd::kVanished;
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
      if (PortGone(port_.error())) return SerialPortProblem::kVanished;
      return SerialPortProblem::kWriteTimeout;
    }
    return std::nullopt;
  }

  /// Ten bits a byte at the baud rate, ten times over, and a second.
  int WriteTimeoutMs(std::size_t length) const {
    const uint64_t bits = uint64_t{length} * 10 * 10;
    return static_cast<int>(std::min<uint64_t>(bits * 1000 / request_.baud + 1000, 60000));
  }

  int64_t ElapsedMs(Clock::time_point start) const {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
  }

  /// Lets the last frame leave the port before it closes.
  void Drain() {
#ifndef _WIN32
    if (port_.isOpen() && port_.handle() >= 0) ::tcdrain(port_.handle());
#endif
  }

  PlayOutcome Ended(PlayOutcome::Ending ending) {
    Drain();
    port_.close();
    return PlayOutcome{ending, sent_, ""};
  }

  PlayOutcome Failed(SerialPortProblem problem) {
    if (problem != SerialPortProblem::kVanished) Drain();
    port_.close();
    return PlayOutcome{PlayOutcome::Ending::kFailed, sent_,
                       SerialPortProblemMessage(problem, request_.port, request_.baud)};
  }

  const MotionPlayback& playback_;
  const PlayRequest& request_;
  const std::atomic<bool>& stop_;
  const PlayProgress& progress_;
  QSerialPort port_;
  std::size_t sent_ = 0;
};

}  // namespace

PlayOutcome PlayOnSerialPort(const MotionPlayback& playback, const PlayRequest& request,
                             const std::atomic<bool>& stopRequested, const PlayProgress& progress) {
  return SerialPlay(playback, request, stopRequested, progress).Run();
}

}  // namespace kanbelogen
