#pragma once

#include <QObject>
#include <atomic>
#include <memory>

#include "conversion/motion_player.h"
#include "player/player_thread.h"

namespace kanbelogen {

/// Plays motions on a serial port from a thread of its own (a PlayerThread, made with the
/// player), so that the thread that starts a play (the window's) never waits for the port. Each
/// play opens the port, plays and closes it. Progressed and Finished reach the player's own
/// thread through its event loop.
class SerialPlayer : public QObject {
  Q_OBJECT

 public:
  explicit SerialPlayer(QObject* parent = nullptr);
  /// Stops a running play and waits for its thread.
  ~SerialPlayer() override;

  /// Starts playing playback on the port of request; false (and nothing starts) while a play is
  /// running.
  bool Start(MotionPlayback playback, PlayRequest request);
  /// Asks the running play to stop after the step it is writing. Callable from any thread and
  /// from a signal handler; does nothing when no play runs.
  void Stop() noexcept { stopRequested_.store(true); }
  bool IsPlaying() const { return playing_; }
  /// The outcome of the last play that finished.
  const PlayOutcome& LastOutcome() const { return outcome_; }

 signals:
  /// After each written step: frames sent so far and milliseconds since the motion's start.
  void Progressed(qulonglong framesSent, qlonglong elapsedMs);
  /// The play has ended; LastOutcome tells how. The player is ready for the next Start.
  void Finished();

 private:
  std::atomic<bool> stopRequested_{false};
  bool playing_ = false;
  PlayOutcome outcome_;
  /// Last, so that it ends first: no play outlives the state it reports to.
  std::unique_ptr<PlayerThread> thread_;
};

}  // namespace kanbelogen
