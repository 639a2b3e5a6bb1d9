#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "conversion/conversion.h"
#include "conversion/held_pose.h"
#include "conversion/motion_player.h"
#include "player/player_thread.h"

namespace kanbelogen {

class ConnectionWorker;

/// The robot window's one connection to the robot: a serial port kept open on a thread of its
/// own (a PlayerThread), through which live poses go as they are made and whole motions are
/// played, in the connection's mode (wired, or wireless with the header series each frame needs).
/// Nothing is sent unless the user connected. Every call returns at once; the port is opened,
/// written and closed on the thread, and what happens there reaches this object's thread as
/// signals. What the board sends while connected is read there too and handed on as it arrives
/// (Received); what waited in the port before it was opened is dropped. A port that goes away
/// disconnects the connection, with a message.
class RobotConnection : public QObject {
  Q_OBJECT

 public:
  enum class State { kDisconnected, kConnecting, kConnected };

  explicit RobotConnection(QObject* parent = nullptr);
  /// Disconnects, after the frame being written, and ends the thread.
  ~RobotConnection() override;

  /// Opens port (a name such as "ttyUSB0" or "COM3", or a path) at baud for mode; StateChanged
  /// follows, and ConnectionFailed with play's message when it cannot be opened. Does nothing
  /// unless disconnected.
  void Connect(const std::string& port, uint32_t baud, ConversionMode mode);
  /// Disconnected at once; the thread closes the port after the frame being written (a running
  /// play stops after its step and then ends, and PlayFinished follows); frames waiting are not
  /// sent.
  void Disconnect();

  State state() const { return state_; }
  bool IsConnected() const { return state_ == State::kConnected; }
  /// What the connection was opened with.
  const std::string& port() const { return port_; }
  uint32_t baud() const { return baud_; }
  ConversionMode mode() const { return mode_; }

  /// While connected and no play runs: puts frames on the robot as soon as LiveSendQueue lets
  /// them go, each row after its header in wireless mode (LiveSend); frames not yet sent
  /// give way to newer ones. Ignored otherwise.
  void SendLive(const LiveFrames& frames);
  /// While connected and no play runs: writes bytes to the port as they are (a line typed to a
  /// library sketch, its line end included), after the frames being written. False, and
  /// nothing is sent, otherwise.
  bool SendText(std::string bytes);
  /// Nothing offered so far is sent any more: the frames waiting are dropped, and a running play
  /// stops after the step it is writing.
  void StopSending();

  /// While connected and no play runs: plays playback (made in the connection's mode) on the
  /// open port; PlayProgressed and PlayFinished follow. False, and nothing starts, otherwise.
  bool Play(MotionPlayback playback);
  bool IsPlaying() const { return playing_; }
  /// The outcome of the last play that finished.
  const PlayOutcome& LastPlayOutcome() const { return playOutcome_; }

 signals:
  /// The state changed: connecting, connected or disconnected.
  void StateChanged();
  /// The port could not be opened, or went away while connected (Japanese, as play tells it).
  void ConnectionFailed(const QString& message);
  /// The board sent bytes while connected (a library sketch's answers), in the order they came;
  /// none of an earlier connection, and none while a play runs (the play drops them).
  void Received(const QByteArray& bytes);
  /// Live frames were written to the port.
  void LiveFramesWritten();
  /// While a play runs: frames sent so far and milliseconds since the motion's start.
  void PlayProgressed(qulonglong framesSent, qlonglong elapsedMs);
  /// The play has ended; LastPlayOutcome tells how.
  void PlayFinished();

 private:
  friend class ConnectionWorker;
  /// The frames the worker takes next, with the stop count they were offered under.
  struct Offer {
    LiveFrames frames;
    uint64_t stops = 0;
  };
  std::optional<Offer> TakeOffer();
  void OnOpened(uint64_t session, bool opened, const QString& message);
  void OnLost(uint64_t session, const QString& message);
  void OnReceived(uint64_t session, const QByteArray& bytes);

  State state_ = State::kDisconnected;
  std::string port_;
  uint32_t baud_ = 0;
  ConversionMode mode_ = ConversionMode::kWired;
  bool playing_ = false;
  PlayOutcome playOutcome_;
  /// Counts the Connect and Disconnect calls: what the thread reports of an earlier one is
  /// dropped.
  uint64_t session_ = 0;

  std::mutex offerMutex_;
  std::optional<Offer> offer_;
  /// Counts StopSending calls: frames offered before the latest are never written.
  std::atomic<uint64_t> stops_{0};
  std::atomic<bool> stopPlay_{false};

  std::unique_ptr<PlayerThread> thread_;
  /// Lives in the thread; made and destroyed there.
  ConnectionWorker* worker_ = nullptr;
};

}  // namespace kanbelogen
