#pragma once

#include <QPointer>
#include <QTextCursor>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "conversion/calibration.h"
#include "conversion/conversion.h"
#include "conversion/held_pose.h"
#include "preview/baud_rate_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kanbelogen {

class BoardAnswerView;
class FileSystem;
class MessageService;
class PoseEditor;
class RememberedChoices;
class RobotConnection;
class SerialPortList;
class TrimEditor;

/// What the robot window needs of the main window.
struct RobotWindowHost {
  /// The calibration the main window's conversions use now.
  std::function<RobotCalibration()> calibration;
  /// The robot folder the main window shows; empty for none.
  std::function<std::string()> robotFolder;
  /// Takes the robot folder in again, as a drop of it does.
  std::function<void()> takeInFolderAgain;
};

/// The robot window (ロボット操作): the one connection to the robot (port, baud rate, wired or
/// wireless, 接続 / 切断, its state always shown), and with it the motion made with the robot in
/// front of the user. With 追従 on, each time the motion box's cursor moves to another line the
/// robot takes the pose the motion holds there (HeldPoseAtLine), and that pose line is marked in
/// the motion box. The ポーズ tab edits the pose at the cursor: each change rewrites the pose
/// line's field (one undo step per drag or typed value) and sends the new pose; ポーズを挿入 adds
/// a pose line. The トリム tab holds the robot at its home pose while the calibration is trimmed,
/// saves the changed keys into the INI file and takes the folder in again. Nothing is sent
/// before the user connects; ボードの応答 shows what the board answers while connected (a library
/// sketch's motion names and done), kept across connections until 消去, and a line typed beside
/// it (walk, 2, list) goes to the board while connected; Esc stops sending (a drag
/// in progress sends nothing more); closing the window disconnects after the frame being written.
/// Every send goes through the connection's thread, so the window never waits for the port.
class RobotWindow : public QWidget {
  Q_OBJECT

 public:
  /// connection, fileSystem, messages and choices must outlive the window.
  RobotWindow(RobotConnection& connection, QPlainTextEdit& motionBox, RobotWindowHost host,
              FileSystem& fileSystem, MessageService& messages, RememberedChoices& choices,
              QWidget* parent = nullptr);
  ~RobotWindow() override;

  SerialPortList* portList() const { return ports_; }
  QComboBox* baudList() const { return bauds_; }
  QComboBox* modeList() const { return modes_; }
  QPushButton* connectButton() const { return connect_; }
  QLabel* stateLabel() const { return state_; }
  QCheckBox* followCheck() const { return follow_; }
  QLabel* statusLine() const { return status_; }
  QTabWidget* tabs() const { return tabs_; }
  PoseEditor* poseEditor() const { return poseEditor_; }
  TrimEditor* trimEditor() const { return trimEditor_; }
  BoardAnswerView* boardAnswers() const { return answers_; }
  QPushButton* clearAnswersButton() const { return clearAnswers_; }
  QLineEdit* boardLine() const { return boardLine_; }

  /// The motion box's line whose pose the robot was last sent, marked there; none when the robot
  /// holds no line's pose (not connected, or trimming).
  std::optional<int> MarkedLine() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void ConnectOrDisconnect();
  void OnStateChanged();
  void ShowState();
  void OnCursorMoved();
  void OnTextChanged();
  void OnTabChanged();
  void OnChannelChosen(int channel, int value, bool continuesDrag);
  void OnDragEnded();
  void InsertPose(bool withSpeed, int speed);
  void OnTrimEdited();
  void SaveTrim();
  void CancelTrim();
  void StopSending();
  /// Sends the typed line to the board with an LF, and empties the field.
  void SendBoardLine();

  /// The conversion of the motion box's text with the host's calibration, made again only when
  /// either changed.
  const ConversionResult& Converted();
  int CursorLine() const;
  bool Trimming() const;
  /// Sends the pose held at the cursor's line (with 追従 on and connected), and marks its line.
  void SendHeldPose();
  /// Sends the home pose of the trim's calibration.
  void SendHomePose();
  /// Shows in the pose editor the pose held at the cursor's line.
  void ShowHeldPose();
  void Mark(std::optional<int> line);
  void ShowStatus(const QString& text);
  /// Takes what belongs to the host's robot folder when it changed: names, trim, remembered
  /// port, baud rate and mode.
  void FollowRobotFolder();
  void RememberChoices();

  RobotConnection& connection_;
  /// The main window's motion box, which may go before this window does.
  QPointer<QPlainTextEdit> motionBox_;
  RobotWindowHost host_;
  FileSystem& fileSystem_;
  MessageService& messages_;
  RememberedChoices& choices_;

  SerialPortList* ports_ = nullptr;
  BaudRateList* bauds_ = nullptr;
  QComboBox* modes_ = nullptr;
  QPushButton* connect_ = nullptr;
  QLabel* state_ = nullptr;
  QCheckBox* follow_ = nullptr;
  QLabel* status_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  PoseEditor* poseEditor_ = nullptr;
  TrimEditor* trimEditor_ = nullptr;
  BoardAnswerView* answers_ = nullptr;
  QPushButton* clearAnswers_ = nullptr;
  QLineEdit* boardLine_ = nullptr;
  QPushButton* sendLine_ = nullptr;

  /// The conversion of the text at converted revision with that calibration.
  ConversionResult converted_;
  int convertedRevision_ = -1;
  RobotCalibration convertedCalibration_;
  /// The cursor's line when it was last looked at.
  int cursorLine_ = -1;
  /// The robot folder and calibration whose names and trim are shown; none before the first.
  std::optional<std::string> folder_;
  RobotCalibration followedCalibration_;
  /// At the line marked in the motion box, moving with the text.
  std::optional<QTextCursor> mark_;
  /// Set by Esc during a drag: the drag sends nothing more.
  bool halted_ = false;
};

}  // namespace kanbelogen
