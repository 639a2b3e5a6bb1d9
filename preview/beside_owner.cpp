#include "preview/beside_owner.h"

#include <QScreen>
#include <QWidget>

#include "preview/preview_window_placement.h"

namespace kanbelogen {

BesideOwner::BesideOwner(QWidget* owner) : QObject(owner), owner_(owner) {
  frameCheck_.setInterval(kFrameCheckMs);
  connect(&frameCheck_, &QTimer::timeout, this, &BesideOwner::FollowPlan);
}

void BesideOwner::Place(QWidget& window) {
  planned_.reset();
  placed_ = &window;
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
  const std::vector<QRect> others = OtherWindowsOpen(window);
  const SideBySide placed = PlaceWithOwner(ownerFrame, wanted, smallest, available, others);
  if (placed.owner.topLeft() != ownerFrame.topLeft()) owner_->move(placed.owner.topLeft());
  window.resize(placed.window.size() - frame);
  window.move(placed.window.topLeft());
  planned_ = placed.window;
  framedChecks_ = 0;
  frameCheck_.start();
}

std::vector<QRect> BesideOwner::OtherWindowsOpen(const QWidget& window) const {
  std::vector<QRect> frames;
  for (const BesideOwner* placement :
       owner_->findChildren<BesideOwner*>(Qt::FindDirectChildrenOnly)) {
    if (placement->placed_ == &window) continue;
    if (const std::optional<QRect> frame = placement->PlacedFrame()) frames.push_back(*frame);
  }
  return frames;
}

std::optional<QRect> BesideOwner::PlacedFrame() const {
  if (!placed_ || !placed_->isVisible() || placed_->isMinimized()) return std::nullopt;
  if (planned_ && frameCheck_.isActive()) return planned_;
  return placed_->frameGeometry();
}

void BesideOwner::FollowPlan() {
  if (!placed_ || !planned_) {
    frameCheck_.stop();
    return;
  }
  const QSize frame = placed_->frameGeometry().size() - placed_->size();
  // The window system tells the frame a little after the window shows, or never for none.
  if (frame.isEmpty() && ++framedChecks_ < kFrameChecks) return;
  frameCheck_.stop();
  if (placed_->frameGeometry() == *planned_) return;
  placed_->resize((planned_->size() - frame).expandedTo(placed_->minimumSize()));
  placed_->move(planned_->topLeft());
}

}  // namespace kanbelogen
