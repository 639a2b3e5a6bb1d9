#include "player/terminal_motion_player.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <csignal>
#include <memory>

#include "player/serial_player.h"

namespace kanbelogen {
namespace {

/// The player an interrupt stops; set only while a play runs.
std::atomic<SerialPlayer*> interruptedPlayer{nullptr};

extern "C" void StopOnInterrupt(int) {
  // The next interrupt ends the program, as it would without a play.
  std::signal(SIGINT, SIG_DFL);
  if (SerialPlayer* player = interruptedPlayer.load()) player->Stop();
}

/// Stops player on SIGINT for its lifetime, then puts the previous handling back.
class InterruptStops {
 public:
  explicit InterruptStops(SerialPlayer& player) {
    interruptedPlayer.store(&player);
    previous_ = std::signal(SIGINT, StopOnInterrupt);
  }
  ~InterruptStops() {
    std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_);
    interruptedPlayer.store(nullptr);
  }
  InterruptStops(const InterruptStops&) = delete;
  InterruptStops& operator=(const InterruptStops&) = delete;

 private:
  void (*previous_)(int) = SIG_DFL;
};

std::unique_ptr<QCoreApplication> StartApplicationIfNone() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  static int argc = 1;
  static char name[] = "kanbelogen";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

PlayOutcome TerminalMotionPlayer::Play(const MotionPlayback& playback, const PlayRequest& request,
                                       const PlayProgress& progress) {
  const std::unique_ptr<QCoreApplication> application = StartApplicationIfNone();
  SerialPlayer player;
  QEventLoop loop;
  QObject::connect(&player, &SerialPlayer::Progressed, &loop,
                   [&progress](qulonglong framesSent, qlonglong elapsedMs) {
                     if (progress) progress(framesSent, elapsedMs);
                   });
  QObject::connect(&player, &SerialPlayer::Finished, &loop, &QEventLoop::quit);
  const InterruptStops interrupt(player);
  player.Start(playback, request);
  loop.exec();
  return player.LastOutcome();
}

}  // namespace kanbelogen
