/*
 * Drives a serial port on a thread of its own. RobotConnection's calls check and change state_ and
 * playing_, then post work to ConnectionWorker, which opens, writes, reads and closes the port and
 * posts its results back through Report, where the On methods take them. The newest live offer,
 * under offerMutex_, and the atomics stops_ and stopPlay_ are read directly from the worker's
 * thread. Posted work runs in order, so the worker made by the constructor's first post exists for
 * the work after it. Session numbers mark results of an earlier connection as stale.
 */
#include "player/robot_connection.h"

#include <QSerialPort>
#include <QTimer>
#include <chrono>
#include <utility>

#include "conversion/live_frames.h"
#include "conversion/live_send_queue.h"
#include "player/serial_play.h"
#include "player/serial_port_problem.h"

namespace kanbelogen {

/// The connection's side in its thread: the port, the live frames waiting, the header series,
/// and the plays. Every member function runs in the thread.
class ConnectionWorker {
 public:
  // Must run in the worker's thread: the port and the timer become children of context, which
  // lives there, and their signals are then handled in that thread.
  ConnectionWorker(RobotConnection& connection, QObject& context)
      : connection_(connection), context_(context) {
    port_ = new QSerialPort(&context_);
    timer_ = new QTimer(&context_);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, &context_, [this] { SendIfDue(); });
    QObject::connect(port_, &QSerialPort::readyRead, &context_, [this] { Read(); });
    QObject::connect(port_, &QSerialPort::errorOccurred, &context_,
                     [this](QSerialPort::SerialPortError error) { OnPortError(error); });
  }
  ~ConnectionWorker() {
    delete timer_;
    delete port_;
  }

  void Open(uint64_t session, const std::string& name, uint32_t baud, ConversionMode mode) {
    session_ = session;
    name_ = name;
    baud_ = baud;
    mode_ = mode;
    // Each connection begins a new header series and an empty queue.
    headers_ = LiveHeaderSequence();
    queue_ = LiveSendQueue();
    if (const auto problem = OpenSerialPort(*port_, name, baud)) {
      Report([session, message = Message(*problem)](RobotConnection& c) {
        c.OnOpened(session, false, message);
      });
      return;
    }
    // What the board sent before the user connected is no answer to this connection.
    port_->clear(QSerialPort::Input);
    Report([session](RobotConnection& c) { c.OnOpened(session, true, QString()); });
  }

  void Close() {
    timer_->stop();
    queue_.Drop();
    DrainSerialPort(*port_);
    port_->close();
  }

  void Offered() {
    // SendLive posts once per call but keeps one offer, so after three quick calls the first run
    // may take the third pose and the other two find nothing.
    std::optional<RobotConnection::Offer> offer = connection_.TakeOffer();
    if (!offer) return;
    queue_.Offer(std::move(offer->frames));
    queuedStops_ = offer->stops;
    SendIfDue();
  }

  void Write(const std::string& bytes) {
    if (!port_->isOpen()) return;
    const auto length = static_cast<qint64>(bytes.size());
    if (port_->write(bytes.data(), length) != length) return Lost();
    port_->flush();
  }

  void Play(const MotionPlayback& playback) {
    timer_->stop();
    queue_.Drop();
    const PlayProgress progress = [this](std::size_t framesSent, int64_t elapsedMs) {
      Report([framesSent, elapsedMs](RobotConnection& c) {
        emit c.PlayProgressed(framesSent, elapsedMs);
      });
    };
    // Holds the thread until the play ends, so posted work such as Close waits behind it;
    // stopPlay_ is what reaches it meanwhile.
    const PlayOutcome outcome =
        PlayOnOpenPort(*port_, playback, 0, connection_.stopPlay_, progress, name_, baud_);
    headers_.FollowPlayed(playback, outcome.framesSent);
    // Carries no session number: playing_ must be cleared even when Disconnect came during the
    // play, or Play, SendLive and SendText would be refused after the next Connect.
    Report([outcome](RobotConnection& c) {
      c.playing_ = false;
      c.playOutcome_ = outcome;
      emit c.PlayFinished();
    });
    if (!port_->isOpen()) Lost();
  }

 private:
  QString Message(SerialPortProblem problem) const {
    return QString::fromStdString(SerialPortProblemMessage(problem, name_, baud_));
  }

  /// Runs report on the connection's own thread.
  template <typename Reporting>
  void Report(Reporting report) {
    // Queued on the connection, so report may touch its plain members without a lock, and Qt drops
    // it if the connection is destroyed first.
    RobotConnection* connection = &connection_;
    QMetaObject::invokeMethod(
        connection, [connection, report] { report(*connection); }, Qt::QueuedConnection);
  }

  void SendIfDue() {
    if (!port_->isOpen() || !queue_.HasWaiting()) return;
    const auto now = LiveSendQueue::Clock::now();
    const auto due = queue_.DueAt(now);
    if (due > now) {
      // Rounded up so that the timer is not set to fire before the frames are due: 12.3 ms left
      // gives 13. Restarting the one timer replaces an earlier wait.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
      timer_->start(static_cast<int>(wait.count()));
      return;
    }
    const LiveFrames frames = queue_.Take(now);
    // Stopped since it was offered.
    if (queuedStops_ != connection_.stops_.load()) return;
    const MotionPlayback send = LiveSend(frames, mode_, headers_);
    const auto length = static_cast<qint64>(send.bytes.size());
    if (port_->write(reinterpret_cast<const char*>(send.bytes.data()), length) != length) {
      return Lost();
    }
    port_->flush();
    Report([](RobotConnection& c) { emit c.LiveFramesWritten(); });
  }

  void Read() {
    const QByteArray bytes = port_->readAll();
    if (bytes.isEmpty()) return;
    Report([session = session_, bytes](RobotConnection& c) { c.OnReceived(session, bytes); });
  }

  void OnPortError(QSerialPort::SerialPortError error) {
    // A failed open is told by Open itself, and errors after Lost closed the port are ignored.
    if (port_->isOpen() && SerialPortIsGone(error)) Lost();
  }

  /// The port went away: closes it and disconnects with the message.
  void Lost() {
    timer_->stop();
    queue_.Drop();
    port_->close();
    Report([session = session_, message = Message(SerialPortProblem::kConnectionLost)](
               RobotConnection& c) { c.OnLost(session, message); });
  }

  RobotConnection& connection_;
  QObject& context_;
  QSerialPort* port_ = nullptr;
  QTimer* timer_ = nullptr;
  LiveSendQueue queue_;
  uint64_t queuedStops_ = 0;
  LiveHeaderSequence headers_;
  /// The Connect that opened the port.
  uint64_t session_ = 0;
  std::string name_;
  uint32_t baud_ = 0;
  ConversionMode mode_ = ConversionMode::kWired;
};

RobotConnection::RobotConnection(QObject* parent)
    : QObject(parent), thread_(std::make_unique<PlayerThread>()) {
  // The thread may start late; by then thread_ may be on its way out (reset() empties it first).
  QObject* context = &thread_->context();
  thread_->Post([this, context] { worker_ = new ConnectionWorker(*this, *context); });
}

RobotConnection::~RobotConnection() {
  // Set here and not posted, because a running play would keep posted work from being run.
  stopPlay_.store(true);
  stops_.fetch_add(1);
  // The port and timer must be deleted in their own thread; thread_.reset() then waits until this
  // work is done, while the members it uses still exist.
  thread_->Post([this] {
    worker_->Close();
    delete worker_;
    worker_ = nullptr;
  });
  thread_.reset();
}

void RobotConnection::Connect(const std::string& port, uint32_t baud, ConversionMode mode) {
  if (state_ != State::kDisconnected) return;
  port_ = port;
  baud_ = baud;
  mode_ = mode;
  state_ = State::kConnecting;
  const uint64_t session = ++session_;
  emit StateChanged();
  thread_->Post([this, session, port, baud, mode] { worker_->Open(session, port, baud, mode); });
}

void RobotConnection::Disconnect() {
  if (state_ == State::kDisconnected) return;
  stopPlay_.store(true);
  stops_.fetch_add(1);
  thread_->Post([this] { worker_->Close(); });
  // What the thread still reports of this connection is of no matter now.
  ++session_;
  state_ = State::kDisconnected;
  emit StateChanged();
}

void RobotConnection::SendLive(const LiveFrames& frames) {
  if (state_ != State::kConnected || playing_) return;
  {
    const std::lock_guard lock(offerMutex_);
    offer_ = Offer{frames, stops_.load()};
  }
  thread_->Post([this] { worker_->Offered(); });
}

void RobotConnection::StopSending() {
  // Resetting offer_ drops frames the worker has not taken; the new count drops those it already
  // holds. Frames offered at count 3 and still queued when it becomes 4 fail the comparison in
  // SendIfDue.
  stops_.fetch_add(1);
  stopPlay_.store(true);
  const std::lock_guard lock(offerMutex_);
  offer_.reset();
}

bool RobotConnection::SendText(std::string bytes) {
  if (state_ != State::kConnected || playing_) return false;
  thread_->Post([this, bytes = std::move(bytes)] { worker_->Write(bytes); });
  return true;
}

bool RobotConnection::Play(MotionPlayback playback) {
  if (state_ != State::kConnected || playing_) return false;
  playing_ = true;
  // Cleared before posting, so that a stop asked for after this call still ends a play that has
  // not begun.
  stopPlay_.store(false);
  thread_->Post([this, playback = std::move(playback)] { worker_->Play(playback); });
  return true;
}

std::optional<RobotConnection::Offer> RobotConnection::TakeOffer() {
  const std::lock_guard lock(offerMutex_);
  std::optional<Offer> offer = std::move(offer_);
  offer_.reset();
  return offer;
}

void RobotConnection::OnOpened(uint64_t session, bool opened, const QString& message) {
  if (session != session_ || state_ != State::kConnecting) return;
  state_ = opened ? State::kConnected : State::kDisconnected;
  emit StateChanged();
  if (!opened) emit ConnectionFailed(message);
}

void RobotConnection::OnReceived(uint64_t session, const QByteArray& bytes) {
  if (session != session_ || state_ != State::kConnected) return;
  emit Received(bytes);
}

void RobotConnection::OnLost(uint64_t session, const QString& message) {
  // A second report of the same loss finds kDisconnected and emits nothing.
  if (session != session_ || state_ == State::kDisconnected) return;
  state_ = State::kDisconnected;
  emit StateChanged();
  emit ConnectionFailed(message);
}

}  // namespace kanbelogen
