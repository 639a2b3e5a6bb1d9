/*
 * Runs each play as a job on the player's thread and returns its progress and outcome as queued
 * calls, leaving the atomic stop flag as the state both threads share.
 */
#include "player/serial_player.h"

#include <utility>

#include "player/serial_play.h"

namespace kanbelogen {

SerialPlayer::SerialPlayer(QObject* parent)
    : QObject(parent), thread_(std::make_unique<PlayerThread>()) {}

SerialPlayer::~SerialPlayer() {
  Stop();
  thread_.reset();
}

bool SerialPlayer::Start(MotionPlayback playback, PlayRequest request) {
  if (playing_) return false;
  playing_ = true;
  // Cleared before the job is posted: a leftover stop would end this play, and one made after
  // Start returns must count.
  stopRequested_.store(false);
  thread_->Post([this, playback = std::move(playback), request = std::move(request)] {
    // The thread hands its progress and its outcome to this object's thread.
    const PlayProgress progress = [this](std::size_t framesSent, int64_t elapsedMs) {
      QMetaObject::invokeMethod(
          this, [this, framesSent, elapsedMs] { emit Progressed(framesSent, elapsedMs); },
          Qt::QueuedConnection);
    };
    const PlayOutcome outcome = PlayOnSerialPort(playback, request, stopRequested_, progress);
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
          // Reset before the signal, so that a slot of Finished can call Start again.
          playing_ = false;
          outcome_ = outcome;
          emit Finished();
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace kanbelogen
