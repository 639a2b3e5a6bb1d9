#include "preview/preview_launcher.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>
#include <memory>

#include "preview/preview_window.h"
#include "preview/preview_window_placement.h"

namespace kanbelogen {

QString PreviewTitle(std::string_view script, const QString& motionName) {
  const std::string_view firstLine = script.substr(0, script.find("\r\n"));
  if (firstLine.size() < 2 || firstLine.front() != ';') return motionName;
  return QString::fromUtf8(firstLine.data() + 1, static_cast<qsizetype>(firstLine.size() - 1));
}

PreviewLauncher::PreviewLauncher(QWidget* owner) : QObject(owner), owner_(owner) {
  frameCheck_.setInterval(kFrameCheckMs);
  connect(&frameCheck_, &QTimer::timeout, this, &PreviewLauncher::FollowPlan);
  action_ = new QAction(QStringLiteral("モーションのプレビュー"), this);
  action_->setObjectName(QStringLiteral("actPreview"));
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  action_->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action_);
  connect(action_, &QAction::triggered, this, &PreviewLauncher::Open);
}

PreviewLauncher::~PreviewLauncher() {
  if (window_) delete window_.data();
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
    const std::unique_ptr<QMenu> menu(target->createStandardContextMenu(at));
    AddToMenu(*menu);
    menu->exec(target->viewport()->mapToGlobal(at));
  });
}

void PreviewLauncher::Remember(std::string_view script, const ConversionResult& result,
                               ConversionMode mode, const QString& title) {
  lastScript_ = std::string(script);
  MotionPreview preview = BuildMotionPreview(result);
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
  if (current == lastScript_ && lastOutcome_ != PreviewFreshness::kCurrent) return lastOutcome_;
  return PreviewFreshness::kEditedSince;
}

void PreviewLauncher::UpdateFreshness() {
  // Reading the box costs a pass over its text; without a window nobody is told.
  if (window_) window_->SetFreshness(Freshness());
}

void PreviewLauncher::PlaceBesideOwner(PreviewWindow& window) {
  planned_.reset();
  const bool beside = owner_->isVisible() && owner_->screen() != nullptr;
  const QScreen* screen = beside ? owner_->screen() : window.screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QRect ownerFrame = owner_->frameGeometry();
  // The new window's frame is not known before it is shown; the owner's is the best guess, and
  // the window is set right once its own is known (FollowPlan).
  const QSize frame = beside ? ownerFrame.size() - owner_->geometry().size() : QSize(0, 0);
  const QSize wanted = window.size() + frame;
  // The window fits the screen even where its controls would want more room.
  const QSize least = window.minimumSizeHint() + frame;
  const QSize smallest = FitToScreen(least, available);
  if (smallest != least) window.setMinimumSize(smallest - frame);
  if (!beside) {
    window.resize(FitToScreen(wanted, available) - frame);
    return;
  }
  const SideBySide placed = PlaceWithOwner(ownerFrame, wanted, smallest, available);
  if (placed.owner.topLeft() != ownerFrame.topLeft()) owner_->move(placed.owner.topLeft());
  window.resize(placed.window.size() - frame);
  window.move(placed.window.topLeft());
  planned_ = placed.window;
  framedChecks_ = 0;
  frameCheck_.start();
}

void PreviewLauncher::FollowPlan() {
  if (!window_ || !planned_) {
    frameCheck_.stop();
    return;
  }
  const QSize frame = window_->frameGeometry().size() - window_->size();
  // The window system tells the frame a little after the window shows, or never for none.
  if (frame.isEmpty() && ++framedChecks_ < kFrameChecks) return;
  frameCheck_.stop();
  if (window_->frameGeometry() == *planned_) return;
  window_->resize((planned_->size() - frame).expandedTo(window_->minimumSize()));
  window_->move(planned_->topLeft());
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
    PlaceBesideOwner(*window_);
  }
  UpdateFreshness();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace kanbelogen
