#include "player/serial_player.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "player/serial_play.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace kanbelogen {

SerialPlayer::SerialPlayer(QObject* parent) : QObject(parent) {}

SerialPlayer::~SerialPlayer() {
  if (!thread_) return;
  Stop();
  thread_->wait();
}

namespace {

/// Asks for real-time scheduling for the calling thread, so that a busy machine does not make
/// frames late. Linux grants it to root, to programs with CAP_SYS_NICE and within a user's
/// RLIMIT_RTPRIO (such as an audio group's); otherwise the thread keeps its normal scheduling.
/// The play thread sleeps between frames and never spins, so it cannot starve the machine.
void RequestRealTimeScheduling() {
#ifdef __linux__
  sched_param parameters{};
  parameters.sched_priority = std::min(10, sched_get_priority_max(SCHED_FIFO));
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
#endif
}

/// The thread of one play: it owns its copies of the playback and the request.
class PlayThread : public QThread {
 public:
  PlayThread(MotionPlayback playback, PlayRequest request, const std::atomic<bool>& stopRequested,
             PlayProgress progress, std::function<void(const PlayOutcome&)> ended)
      : playback_(std::move(playback)),
        request_(std::move(request)),
        stopRequested_(stopRequested),
        progress_(std::move(progress)),
        ended_(std::move(ended)) {}

 protected:
  void run() override {
    RequestRealTimeScheduling();
    ended_(PlayOnSerialPort(playback_, request_, stopRequested_, progress_));
  }

 private:
  const MotionPlayback playback_;
  const PlayRequest request_;
  const std::atomic<bool>& stopRequested_;
  const PlayProgress progress_;
  const std::function<void(const PlayOutcome&)> ended_;
};

}  // namespace

bool SerialPlayer::Start(MotionPlayback playback, PlayRequest request) {
  if (thread_) return false;
  stopRequested_.store(false);
  // The thread hands its progress and its outcome to this object's thread.
  PlayProgress progress = [this](std::size_t framesSent, int64_t elapsedMs) {
    QMetaObject::invokeMethod(
        this, [this, framesSent, elapsedMs] { emit Progressed(framesSent, elapsedMs); },
        Qt::QueuedConnection);
  };
  auto ended = [this](const PlayOutcome& outcome) {
    QMetaObject::invokeMethod(
        this, [this, outcome] { OnPlayEnded(outcome); }, Qt::QueuedConnection);
  };
  thread_ = std::make_unique<PlayThread>(std::move(playback), std::move(request), stopRequested_,
                                         std::move(progress), std::move(ended));
  thread_->setObjectName(QStringLiteral("serial player"));
  thread_->start(QThread::TimeCriticalPriority);
  return true;
}

void SerialPlayer::OnPlayEnded(const PlayOutcome& outcome) {
  thread_->wait();
  thread_.reset();
  outcome_ = outcome;
  emit Finished();
}

}  // namespace kanbelogen
