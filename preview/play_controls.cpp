/*
 * Plays a motion over one of two routes: the robot window's open connection, or a SerialPlayer
 * that opens the chosen port itself. playingOnConnection_ records the route from Play to
 * OnFinished and decides which object is stopped and asked for the outcome. Play notes the frame
 * count, length and port name, because SetMotion may replace the playbacks while a play runs.
 * Progress signals then fill the status line, a timer moves the playhead, and OnFinished frees the
 * controls again. Both routes enable and disable the controls through SetPlaying.
 */
#include "preview/play_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "conversion/held_pose.h"
#include "preview/serial_port_list.h"

namespace kanbelogen {
namespace {

const QString kPortKey = QStringLiteral("play/port");
const QString kBaudKey = QStringLiteral("play/baud");
/// The playhead moves about 25 times a second.
constexpr int kPlayheadMs = 40;

// Three decimals keep each millisecond: 1234 gives "1.234".
QString Seconds(int64_t milliseconds) {
  return QString::number(static_cast<double>(milliseconds) / 1000.0, 'f', 3);
}

QString Frames(std::size_t sent, std::size_t count) {
  return QStringLiteral("%1/%2").arg(sent).arg(count);
}

}  // namespace

PlayControls::PlayControls(QSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
  setObjectName(QStringLiteral("playControls"));
  auto* portCaption = new QLabel(QStringLiteral("ポート："), this);
  ports_ = new SerialPortList(this);
  ports_->setObjectName(QStringLiteral("portList"));
  ports_->setAccessibleName(QStringLiteral("送り先のシリアルポート"));
  portCaption->setBuddy(ports_);
  auto* baudCaption = new QLabel(QStringLiteral("通信速度："), this);
  bauds_ = new BaudRateList(this);
  bauds_->setObjectName(QStringLiteral("baudList"));
  baudCaption->setBuddy(bauds_);
  auto* modeCaption = new QLabel(QStringLiteral("モード："), this);
  modes_ = new QComboBox(this);
  modes_->setObjectName(QStringLiteral("modeList"));
  modes_->addItem(QStringLiteral("有線"));
  modes_->addItem(QStringLiteral("無線"));
  modeCaption->setBuddy(modes_);
  play_ = new QPushButton(QStringLiteral("再生"), this);
  play_->setObjectName(QStringLiteral("playButton"));
  play_->setToolTip(QStringLiteral("モーションのフレームをポートからロボットへ送ります"));
  stop_ = new QPushButton(QStringLiteral("停止"), this);
  stop_->setObjectName(QStringLiteral("stopButton"));
  stop_->setToolTip(QStringLiteral("送っているフレームを送り終えたところで止めます"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("playStatus"));
  status_->setWordWrap(true);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(portCaption);
  row->addWidget(ports_, 1);
  row->addWidget(baudCaption);
  row->addWidget(bauds_);
  row->addWidget(modeCaption);
  row->addWidget(modes_);
  row->addWidget(play_);
  row->addWidget(stop_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(row);
  layout->addWidget(status_);

  // With nothing remembered, the port is shown empty and the rate starts at 115200.
  ports_->ShowPort(settings_.value(kPortKey).toString());
  bauds_->ShowRate(settings_.value(kBaudKey, QStringLiteral("115200")).toString());
  // Sets the idle state. connection_ is still null here, so the port, rate and mode can be chosen.
  SetPlaying(false);

  connect(play_, &QPushButton::clicked, this, &PlayControls::Play);
  // The route is looked up at the click, because one button stops both kinds of play.
  connect(stop_, &QPushButton::clicked, this, [this] {
    if (playingOnConnection_) {
      connection_->StopSending();
    } else {
      player_.Stop();
    }
  });
  // The elapsed time that comes with the signal is not used; the playhead reads sinceStart_
  // instead.
  connect(&player_, &SerialPlayer::Progressed, this,
          [this](qulonglong framesSent, qlonglong) { OnProgressed(framesSent); });
  connect(&player_, &SerialPlayer::Finished, this, &PlayControls::OnFinished);
  connect(&playhead_, &QTimer::timeout, this, &PlayControls::MovePlayhead);
}

void PlayControls::SetMotion(PlaybackResult wired, PlaybackResult wireless, ConversionMode mode) {
  wired_ = std::move(wired);
  wireless_ = std::move(wireless);
  // While the connection is open its mode is the one played.
  if (!Connected()) modes_->setCurrentIndex(mode == ConversionMode::kWireless ? 1 : 0);
}

void PlayControls::RefreshPorts() {
  ports_->Refresh();
}

// Index 0 is wired and 1 is wireless, the order in which the constructor adds them. SetMotion and
// ShowConnection rely on the same order.
const PlaybackResult& PlayControls::ChosenPlayback() const {
  return modes_->currentIndex() == 1 ? wireless_ : wired_;
}

// Meant to be called once for a connection: a second call would connect the signals again, and
// each would be handled twice.
void PlayControls::UseConnection(RobotConnection& connection) {
  connection_ = &connection;
  connect(connection_, &RobotConnection::StateChanged, this, &PlayControls::ShowConnection);
  // Progress and ending count only while playingOnConnection_ is set, so a play that these
  // controls did not start leaves the status line alone.
  connect(connection_, &RobotConnection::PlayProgressed, this, [this](qulonglong framesSent) {
    if (playingOnConnection_) OnProgressed(framesSent);
  });
  connect(connection_, &RobotConnection::PlayFinished, this, [this] {
    if (playingOnConnection_) OnFinished();
  });
  // The connection may be open already, and then no StateChanged would come to show it.
  ShowConnection();
}

bool PlayControls::Connected() const {
  return connection_ != nullptr && connection_->IsConnected();
}

void PlayControls::ShowConnection() {
  if (Connected()) {
    ports_->ShowPort(QString::fromStdString(connection_->port()));
    bauds_->ShowRate(QString::number(connection_->baud()));
    modes_->setCurrentIndex(connection_->mode() == ConversionMode::kWireless ? 1 : 0);
    // During a play the status line holds the progress, which the note must not overwrite.
    if (!Playing()) {
      connectionNote_ =
          QStringLiteral("ロボット操作の接続 (%1) で再生します。").arg(ports_->Port());
      status_->setText(connectionNote_);
    }
  } else if (!connectionNote_.isEmpty() && status_->text() == connectionNote_) {
    // The line tells of a connection that is closed now.
    status_->clear();
  }
  // Whether a play runs has not changed, but what is enabled also depends on Connected().
  SetPlaying(Playing());
}

bool PlayControls::Scrub(double seconds) {
  if (!Connected() || Playing()) return false;
  const PlaybackResult& chosen = ChosenPlayback();
  if (!chosen) return false;
  // Rounds to the nearest millisecond. 1.005 times 1000 comes out just below 1005 in floating
  // point, and a plain cast would make it 1004.
  const auto milliseconds = static_cast<int64_t>(std::llround(seconds * 1000.0));
  const std::optional<LiveFrames> frames = LiveFramesAtTime(*chosen, milliseconds);
  if (!frames) return false;
  connection_->SendLive(*frames);
  return true;
}

void PlayControls::Play() {
  if (Playing()) return;
  const PlaybackResult& chosen = ChosenPlayback();
  // A playback that could not be built carries its own message, for example about a negative wait.
  if (!chosen) {
    status_->setText(QString::fromStdString(chosen.failure().message));
    return;
  }
  const MotionPlayback& playback = *chosen;
  // An open connection goes first. The port and rate on show are then its own, so they are neither
  // checked nor saved.
  if (Connected()) {
    playingFrames_ = playback.frames.size();
    playingMs_ = playback.totalMs;
    playingPort_ = QString::fromStdString(connection_->port());
    playingOnConnection_ = connection_->Play(playback);
    // The clock, the playhead and the buttons change only once the connection has taken the play.
    if (!playingOnConnection_) return;
    sinceStart_.start();
    playhead_.start(kPlayheadMs);
    OnProgressed(0);
    SetPlaying(true);
    // Comes after SetPlaying, so that ScrubbingChanged(false) goes out before the first playhead
    // position.
    MovePlayhead();
    return;
  }
  const QString port = ports_->Port();
  if (port.isEmpty()) {
    status_->setText(QStringLiteral("ポートを選んでください。"));
    return;
  }
  const std::optional<uint32_t> baud = bauds_->Rate();
  if (!baud) {
    status_->setText(QStringLiteral("通信速度には正の整数を入れてください。"));
    return;
  }
  // Saved only when both the port and the rate have passed, so a refused entry is not remembered.
  settings_.setValue(kPortKey, port);
  settings_.setValue(kBaudKey, QString::number(*baud));
  settings_.sync();
  playingFrames_ = playback.frames.size();
  playingMs_ = playback.totalMs;
  playingPort_ = port;
  player_.Start(playback, PlayRequest{port.toStdString(), *baud, 0});
  sinceStart_.start();
  playhead_.start(kPlayheadMs);
  // Shows 0 frames sent at once instead of waiting for the first progress signal.
  OnProgressed(0);
  SetPlaying(true);
  MovePlayhead();
}

void PlayControls::OnProgressed(qulonglong framesSent) {
  status_->setText(QStringLiteral("再生中 %1 フレーム").arg(Frames(framesSent, playingFrames_)));
}

void PlayControls::MovePlayhead() {
  // The clock runs on until the play is reported finished, so the time is capped: 1530 ms into a
  // motion of 1500 ms is given as 1.5 seconds.
  const int64_t reached = std::min<int64_t>(sinceStart_.elapsed(), playingMs_);
  emit PlayheadMoved(static_cast<double>(reached) / 1000.0);
}

void PlayControls::OnFinished() {
  playhead_.stop();
  const PlayOutcome outcome =
      playingOnConnection_ ? connection_->LastPlayOutcome() : player_.LastOutcome();
  // Cleared after the outcome is fetched, since it tells where to fetch it, and before SetPlaying,
  // because a listener to ScrubbingChanged may call Scrub, which refuses while Playing() is true.
  playingOnConnection_ = false;
  SetPlaying(false);
  const QString sent = Frames(outcome.framesSent, playingFrames_);
  switch (outcome.ending) {
    case PlayOutcome::Ending::kCompleted:
      status_->setText(QStringLiteral("%1 フレームを %2 に送りました (%3 秒)")
                           .arg(sent, playingPort_, Seconds(playingMs_)));
      break;
    case PlayOutcome::Ending::kStopped:
      status_->setText(QStringLiteral("再生を止めました (%1 フレームを送りました)").arg(sent));
      break;
    case PlayOutcome::Ending::kFailed:
      status_->setText(QString::fromStdString(outcome.failure->message));
      break;
  }
  emit PlayEnded();
}

void PlayControls::SetPlaying(bool playing) {
  // The connection's port, baud rate and mode are the robot window's to change.
  const bool choosing = !playing && !Connected();
  ports_->setEnabled(choosing);
  bauds_->setEnabled(choosing);
  modes_->setEnabled(choosing);
  play_->setEnabled(!playing);
  stop_->setEnabled(playing);
  // Sent on each call, even when the value is the same as before, so listeners must bear repeats.
  emit ScrubbingChanged(!playing && Connected());
}

}  // namespace kanbelogen
