/*
 * Keeps the last conversion that plays something and shows it in at most one preview window,
 * created on demand and deleted when closed. Remember stores the motion, the result to play and
 * their script together and pushes the first two to an open window; Open hands the same state to a
 * new one. Freshness compares the motion box's text with the stored scripts, and UpdateFreshness
 * passes the answer on after a conversion, a text change or an opening. The window pointer turns
 * null by itself once the window is deleted, so it must be tested before use.
 */
#include "preview/preview_launcher.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "preview/beside_owner.h"
#include "preview/play_controls.h"
#include "preview/preview_window.h"

namespace kanbelogen {

QString PreviewTitle(std::string_view script, const QString& motionName) {
  // Without a line break find gives npos, and substr then takes the whole script: ";wave" gives
  // "wave".
  const std::string_view firstLine = script.substr(0, script.find("\r\n"));
  // The size test also keeps front() off an empty view; a lone ";" falls back to motionName.
  if (firstLine.size() < 2 || firstLine.front() != ';') return motionName;
  return QString::fromUtf8(firstLine.data() + 1, static_cast<qsizetype>(firstLine.size() - 1));
}

PreviewLauncher::PreviewLauncher(QWidget* owner)
    : QObject(owner), owner_(owner), placement_(new BesideOwner(owner)) {
  action_ = new QAction(QStringLiteral("モーションのプレビュー"), this);
  action_->setObjectName(QStringLiteral("actPreview"));
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  action_->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action_);
  connect(action_, &QAction::triggered, this, &PreviewLauncher::Open);
}

PreviewLauncher::~PreviewLauncher() {
  // The window has no parent that would delete it.
  if (window_) delete window_.data();
}

void PreviewLauncher::ShareRobotConnection(RobotConnection& connection) {
  connection_ = &connection;
  if (window_) window_->playControls()->UseConnection(connection);
}

PreviewWindow* PreviewLauncher::window() const {
  return window_.data();
}

void PreviewLauncher::AddToMenu(QMenu& menu) const {
  menu.addSeparator();
  menu.addAction(action_);
}

void PreviewLauncher::AddToContextMenuOf(QPlainTextEdit& box) {
  box.setContextMenuPolicy(Qt::CustomContextMenu);
  QPlainTextEdit* target = &box;
  connect(target, &QWidget::customContextMenuRequested, this, [this, target](const QPoint& at) {
    // Built anew for each request and deleted once exec returns; action_ outlives it because the
    // launcher is its parent.
    const std::unique_ptr<QMenu> menu(target->createStandardContextMenu(at));
    AddToMenu(*menu);
    menu->exec(target->viewport()->mapToGlobal(at));
  });
}

void PreviewLauncher::Remember(std::string_view script, const ConversionResult& result,
                               ConversionMode mode, const QString& title) {
  lastScript_ = std::string(script);
  MotionPreview preview = BuildMotionPreview(result);
  // Returns before preview_, playable_ and shownScript_ change, so the older motion stays shown
  // and playable.
  if (preview.steps.empty()) {
    lastOutcome_ =
        result.failure ? PreviewFreshness::kConversionFailed : PreviewFreshness::kNothingPlayed;
    UpdateFreshness();
    return;
  }
  lastOutcome_ = PreviewFreshness::kCurrent;
  preview_ = std::move(preview);
  playable_ = result;
  playableMode_ = mode;
  title_ = title;
  shownScript_ = lastScript_;
  if (window_) {
    window_->ShowPreview(preview_, title_);
    window_->SetPlayableMotion(playable_, playableMode_);
  }
  UpdateFreshness();
}

void PreviewLauncher::FollowMotionBox(const QPlainTextEdit& box,
                                      std::function<std::string()> readScript) {
  readMotionBox_ = std::move(readScript);
  connect(&box, &QPlainTextEdit::textChanged, this, &PreviewLauncher::UpdateFreshness);
}

PreviewFreshness PreviewLauncher::Freshness() const {
  if (!shownScript_ || !readMotionBox_) return PreviewFreshness::kCurrent;
  const std::string current = readMotionBox_();
  if (current == *shownScript_) return PreviewFreshness::kCurrent;
  // With A shown and B failed since, a box holding B gives the failure, one holding A gives
  // kCurrent and other text kEditedSince.
  if (current == lastScript_ && lastOutcome_ != PreviewFreshness::kCurrent) return lastOutcome_;
  return PreviewFreshness::kEditedSince;
}

void PreviewLauncher::UpdateFreshness() {
  // Reading the box costs a pass over its text; without a window nobody is told.
  if (window_) window_->SetFreshness(Freshness());
}

void PreviewLauncher::Open() {
  if (!window_) {
    // Its own top-level window (no parent), so it never blocks or hides the main window; it
    // goes away with the launcher, which the main window owns.
    window_ = new PreviewWindow(nullptr);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    window_->ShowPreview(preview_, title_);
    window_->SetPlayableMotion(playable_, playableMode_);
    if (connection_ != nullptr) window_->playControls()->UseConnection(*connection_);
    // Only a new window is placed; raising an open one must not move it.
    placement_->Place(*window_);
  }
  UpdateFreshness();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace kanbelogen
