/*
 * Owns the robot command, the connection and the remembered choices, and creates the robot window
 * when the command is first triggered. The window borrows the connection and the choices by
 * reference, so both must outlive it. Closing the window deletes it while the launcher keeps the
 * connection, and the next Open builds a new window.
 */
#include "ui/robot_launcher.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "player/robot_connection.h"
#include "preview/beside_owner.h"
#include "settings/remembered_choices.h"

namespace kanbelogen {

RobotLauncher::RobotLauncher(QWidget* owner, QPlainTextEdit& motionBox, RobotWindowHost host,
                             FileSystem& fileSystem, MessageService& messages)
    : QObject(owner),
      owner_(owner),
      motionBox_(motionBox),
      host_(std::move(host)),
      fileSystem_(fileSystem),
      messages_(messages),
      placement_(new BesideOwner(owner)),
      choices_(std::make_unique<RememberedChoices>()),
      connection_(std::make_unique<RobotConnection>()) {
  action_ = new QAction(QStringLiteral("ロボット操作"), this);
  action_->setObjectName(QStringLiteral("actRobot"));
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  action_->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action_);
  connect(action_, &QAction::triggered, this, &RobotLauncher::Open);
  owner->installEventFilter(this);
}

RobotLauncher::~RobotLauncher() {
  // The window has no parent to delete it, and it must go before the members it refers to.
  if (window_) delete window_.data();
}

void RobotLauncher::AddToMenu(QMenu& menu) const {
  menu.addSeparator();
  menu.addAction(action_);
}

void RobotLauncher::RememberChoicesIn(QSettings& settings) {
  // An open window still refers to the replaced object, so call this before Open.
  choices_ = std::make_unique<RememberedChoices>(&settings);
}

void RobotLauncher::Open() {
  if (!window_) {
    // Its own top-level window, as the preview is: it never blocks or hides the main window.
    window_ = new RobotWindow(*connection_, motionBox_, host_, fileSystem_, messages_, *choices_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    // An open robot window does not keep the application running once the main window has closed.
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    placement_->Place(*window_);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

bool RobotLauncher::eventFilter(QObject* watched, QEvent* event) {
  // Once the main window has really closed (its close may be refused), the robot window goes.
  if (watched == owner_ && event->type() == QEvent::Close) {
    // The filter sees the event before the owner does, so the visibility is checked one turn of
    // the event loop later.
    QTimer::singleShot(0, this, [this] {
      if (!owner_->isVisible() && window_) window_->close();
    });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kanbelogen
