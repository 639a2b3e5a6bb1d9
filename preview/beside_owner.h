#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <optional>
#include <vector>

class QWidget;

namespace kanbelogen {

/// Places the windows that belong to a main window (the preview, the robot window) beside it:
/// a new window fits the owner's screen and opens beside the owner, covering none of it, where
/// the screen has room for both (the owner moves aside if it must); else where it covers the
/// least of it (PlaceWithOwner). It keeps clear of the owner's other windows that are open, the
/// ones that the owner's other BesideOwners placed, where the screen has room for that too. The
/// window system frames a window a little after it shows, so the frame is planned with the
/// owner's for a guess and set right once the window's own is known.
class BesideOwner : public QObject {
  Q_OBJECT

 public:
  /// owner is the main window; this object belongs to it.
  explicit BesideOwner(QWidget* owner);

  /// Sizes window, a new top-level window not shown yet, to fit the owner's screen and places
  /// it (and, if it must, the owner). Only the window placed last is set right once framed.
  void Place(QWidget& window);

 private:
  /// The frames of the owner's windows on the screen now, other than window: those that this
  /// and the owner's other BesideOwners placed and that are shown, not minimized.
  std::vector<QRect> OtherWindowsOpen(const QWidget& window) const;
  /// The frame of the window placed last, while it is on the screen: as planned until the
  /// window system has framed it.
  std::optional<QRect> PlacedFrame() const;

  /// Once the window system has framed the new window: sets it to its planned frame.
  void FollowPlan();

  /// How often, and how many times at most, a new window's frame is looked for.
  static constexpr int kFrameCheckMs = 25;
  static constexpr int kFrameChecks = 80;

  QWidget* owner_ = nullptr;
  QPointer<QWidget> placed_;
  /// The frame planned for the window just placed; none once it is set, or when it was not
  /// placed beside the owner.
  std::optional<QRect> planned_;
  QTimer frameCheck_;
  int framedChecks_ = 0;
};

}  // namespace kanbelogen
