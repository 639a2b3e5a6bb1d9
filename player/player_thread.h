#pragma once

#include <QObject>
#include <QThread>
#include <functional>

namespace kanbelogen {

/// The thread a serial port is written from. It starts when it is made and asks for real-time
/// scheduling before anything else, so that neither a send nor a play waits for a new thread to
/// get the processor on a busy machine; then it runs an event loop until it is destroyed.
/// Linux grants real-time scheduling to root, to programs with CAP_SYS_NICE and within a user's
/// RLIMIT_RTPRIO (such as an audio group's); otherwise the thread keeps its normal scheduling. It
/// sleeps between frames and never spins, so it cannot starve the machine.
class PlayerThread {
 public:
  PlayerThread();
  /// Ends the event loop after the work posted to it and waits for the thread.
  ~PlayerThread();
  PlayerThread(const PlayerThread&) = delete;
  PlayerThread& operator=(const PlayerThread&) = delete;

  /// An object that lives in the thread: what is posted to it runs there, and objects made with
  /// it as their parent belong to the thread.
  QObject& context() { return *context_; }

  /// Runs work in the thread, after the work posted before it.
  void Post(std::function<void()> work);

 private:
  QThread thread_;
  QObject* context_ = nullptr;
};

}  // namespace kanbelogen
