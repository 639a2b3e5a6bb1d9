#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "conversion/motion_playback.h"
#include "player/robot_connection.h"
#include "player/serial_player.h"
#include "preview/baud_rate_list.h"
#include "preview/serial_port_list.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSettings;

namespace kanbelogen {

/// The row of the preview window that plays the motion on the robot: a port chooser listing the
/// serial ports the system has (refreshed every second as they come and go; a port's name or
/// path may also be typed), the baud rate, the mode (wired or wireless; the conversion's until
/// the user chooses), 再生 and 停止, and a line that tells how the play goes. The play runs on
/// the player's own thread. The last port and baud rate are kept in settings, the user's own
/// settings, never the robot folder. While the robot window's connection is open, 再生 plays on
/// it, in its mode, and the port, baud rate and mode shown are the connection's; and a point of
/// the motion chosen on the chart (Scrub) puts the robot in the pose of that moment.
class PlayControls : public QWidget {
  Q_OBJECT

 public:
  explicit PlayControls(QSettings& settings, QWidget* parent = nullptr);

  /// The motion to play: its playback in each mode, and the mode it was converted in, which
  /// becomes the chosen mode. A running play goes on with the motion it started with.
  void SetMotion(PlaybackResult wired, PlaybackResult wireless, ConversionMode mode);
  /// Lists the serial ports the system has now; the port chosen or typed stays.
  void RefreshPorts();
  /// Plays on connection (the robot window's, which must outlive this) while it is open.
  void UseConnection(RobotConnection& connection);
  /// With the connection open and no play running: sends the robot the rows the play has last
  /// sent by seconds from the motion's start (LiveFramesAtTime); true when it did.
  bool Scrub(double seconds);
  /// True when a play runs, on the connection or on a port of its own.
  bool Playing() const { return playingOnConnection_ || player_.IsPlaying(); }

  QComboBox* portList() const { return ports_; }
  QComboBox* baudList() const { return bauds_; }
  QComboBox* modeList() const { return modes_; }
  QPushButton* playButton() const { return play_; }
  QPushButton* stopButton() const { return stop_; }
  QLabel* statusLine() const { return status_; }
  const SerialPlayer& player() const { return player_; }

 signals:
  /// While a play runs: the time the motion has reached, in seconds from its start.
  void PlayheadMoved(double seconds);
  /// The play has ended; no playhead is shown any more.
  void PlayEnded();
  /// Whether the chart may be scrubbed: the connection opened or closed, a play started or
  /// ended.
  void ScrubbingChanged(bool scrubbing);

 private:
  void Play();
  void OnProgressed(qulonglong framesSent);
  void OnFinished();
  void MovePlayhead();
  void SetPlaying(bool playing);
  /// Shows the connection's port, baud rate and mode while it is open.
  void ShowConnection();
  bool Connected() const;
  const PlaybackResult& ChosenPlayback() const;

  QSettings& settings_;
  SerialPortList* ports_ = nullptr;
  BaudRateList* bauds_ = nullptr;
  QComboBox* modes_ = nullptr;
  QPushButton* play_ = nullptr;
  QPushButton* stop_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer playhead_;
  QElapsedTimer sinceStart_;
  PlaybackResult wired_ = MotionPlayback{};
  PlaybackResult wireless_ = MotionPlayback{};
  /// What the running play sends: its frame count and length.
  std::size_t playingFrames_ = 0;
  int64_t playingMs_ = 0;
  QString playingPort_;
  SerialPlayer player_;
  RobotConnection* connection_ = nullptr;
  bool playingOnConnection_ = false;
  /// What the status line says while 再生 plays on the robot window's connection.
  QString connectionNote_;
};

}  // namespace kanbelogen
