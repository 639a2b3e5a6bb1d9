#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "ui/robot_window.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QSettings;
class QWidget;

namespace kanbelogen {

class BesideOwner;
class FileSystem;
class MessageService;
class RememberedChoices;
class RobotConnection;

/// What the main window needs for the robot window: the command "ロボット操作" (the text boxes'
/// context menus and Ctrl+R), the one connection to the robot, which the preview's 再生 shares,
/// and the one robot window it opens beside the main window. Closing the main window closes the
/// robot window, which disconnects after the frame being written.
class RobotLauncher : public QObject {
  Q_OBJECT

 public:
  /// owner is the main window and motionBox its motion box; fileSystem and messages must
  /// outlive the launcher.
  RobotLauncher(QWidget* owner, QPlainTextEdit& motionBox, RobotWindowHost host,
                FileSystem& fileSystem, MessageService& messages);
  ~RobotLauncher() override;

  /// The command; Ctrl+R, active in the whole owner window.
  QAction* action() const { return action_; }
  /// Appends the command, after a separator, to a text box's context menu.
  void AddToMenu(QMenu& menu) const;

  /// Opens the robot window, or raises it when it is open.
  void Open();
  /// The open robot window; null when it is closed.
  RobotWindow* window() const { return window_.data(); }
  RobotConnection& connection() const { return *connection_; }

  /// Keeps the window's remembered port, baud rate and mode in settings instead of the user's
  /// settings of the program (for tests).
  void RememberChoicesIn(QSettings& settings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* owner_ = nullptr;
  QPlainTextEdit& motionBox_;
  RobotWindowHost host_;
  FileSystem& fileSystem_;
  MessageService& messages_;
  QAction* action_ = nullptr;
  BesideOwner* placement_ = nullptr;
  std::unique_ptr<RememberedChoices> choices_;
  std::unique_ptr<RobotConnection> connection_;
  QPointer<RobotWindow> window_;
};

}  // namespace kanbelogen
