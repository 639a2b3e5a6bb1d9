#include "preview/preview_window_placement.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kanbelogen {
namespace {

/// The start of a span of length inside [low, high] (inclusive pixel edges), as near to wanted
/// as it fits.
int Fit(int wanted, int length, int low, int high) {
  return std::max(low, std::min(wanted, high - length + 1));
}

/// The room a new window takes along one axis beside an owner of ownerLength on a screen of
/// screenLength: as much of wanted as the screen leaves, or nothing below smallest.
std::optional<int> RoomBeside(int ownerLength, int wanted, int smallest, int screenLength) {
  const int room = screenLength - ownerLength;
  if (room < smallest) return std::nullopt;
  return std::min(wanted, room);
}

/// The owner's frame moved along the row (horizontal) or column of the screen so that a window
/// of length fits beside it, on the side of the screen where the owner's middle is not, but never
/// off the screen; the window's frame beside it, or at the screen's edge where the screen is too
/// small for both, lined up with the owner's other edge as far as the screen allows.
/// REQUIRES: the owner fits the screen along the row or column.
SideBySide MoveApart(const QRect& owner, int length, int across, bool horizontal,
                     const QRect& available) {
  const int start = horizontal ? available.left() : available.top();
  const int end = horizontal ? available.right() : available.bottom();
  const int ownerStart = horizontal ? owner.left() : owner.top();
  const int ownerLength = horizontal ? owner.width() : owner.height();
  const bool windowAfter = 2 * ownerStart + ownerLength <= start + end;
  const int lastOwnerStart = end + 1 - ownerLength;
  const int movedStart =
      windowAfter
          ? std::clamp(std::min(ownerStart, end + 1 - length - ownerLength), start, lastOwnerStart)
          : std::clamp(std::max(ownerStart, start + length), start, lastOwnerStart);
  const int windowStart = windowAfter ? std::min(movedStart + ownerLength, end + 1 - length)
                                      : std::max(movedStart - length, start);
  SideBySide placed;
  if (horizontal) {
    const int top = Fit(owner.top(), owner.height(), available.top(), available.bottom());
    placed.owner = QRect(movedStart, top, owner.width(), owner.height());
    placed.window =
        QRect(windowStart, Fit(top, across, available.top(), available.bottom()), length, across);
  } else {
    const int left = Fit(owner.left(), owner.width(), available.left(), available.right());
    placed.owner = QRect(left, movedStart, owner.width(), owner.height());
    placed.window =
        QRect(Fit(left, across, available.left(), available.right()), windowStart, across, length);
  }
  return placed;
}

/// Which way a window beside the owner runs from the owner's edge.
enum class Away { kRight, kLeft, kDown, kUp };

/// frame, which runs away from the owner's edge, stopped short of other where it is in the way:
/// at other's near edge away from the owner where that leaves room for smallest, else at its
/// near edge along the owner's; nothing where neither leaves room.
std::optional<QRect> StopShortOf(const QRect& frame, const QRect& other, Away away,
                                 const QSize& smallest) {
  if (!frame.intersects(other)) return frame;
  const auto hasRoom = [&](const QRect& cut) {
    return !cut.isEmpty() && cut.width() >= smallest.width() && cut.height() >= smallest.height();
  };
  QRect awayCut = frame;
  switch (away) {
    case Away::kRight:
      awayCut.setRight(other.left() - 1);
      break;
    case Away::kLeft:
      awayCut.setLeft(other.right() + 1);
      break;
    case Away::kDown:
      awayCut.setBottom(other.top() - 1);
      break;
    case Away::kUp:
      awayCut.setTop(other.bottom() + 1);
      break;
  }
  if (hasRoom(awayCut)) return awayCut;
  // Along the owner's edge the window runs right (or down) from the edge it lines up with.
  QRect alongCut = frame;
  if (away == Away::kRight || away == Away::kLeft) {
    alongCut.setBottom(other.top() - 1);
  } else {
    alongCut.setRight(other.left() - 1);
  }
  if (hasRoom(alongCut)) return alongCut;
  return std::nullopt;
}

/// frame stopped short of every one of others in its way, or nothing where one leaves no room.
std::optional<QRect> ClearOf(QRect frame, std::span<const QRect> others, Away away,
                             const QSize& smallest) {
  for (const QRect& other : others) {
    const std::optional<QRect> cut = StopShortOf(frame, other, away, smallest);
    if (!cut) return std::nullopt;
    frame = *cut;  // only ever smaller, so it stays clear of the others before
  }
  return frame;
}

/// Whether the window and the owner, placed together, cover none of others.
bool CoversNone(const SideBySide& placed, std::span<const QRect> others) {
  return std::none_of(others.begin(), others.end(), [&](const QRect& other) {
    return other.intersects(placed.window) || other.intersects(placed.owner);
  });
}

std::int64_t Covered(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : static_cast<std::int64_t>(both.width()) * both.height();
}

/// The place of a window of size inside available that covers the least of owner: among the
/// screen's corners and the places flush with the owner's edges, the first that covers least.
QRect LeastCovering(const QRect& owner, const QSize& size, const QRect& available) {
  const auto fitX = [&](int x) {
    return Fit(x, size.width(), available.left(), available.right());
  };
  const auto fitY = [&](int y) {
    return Fit(y, size.height(), available.top(), available.bottom());
  };
  const std::array<int, 4> xs{fitX(owner.right() + 1), fitX(owner.left() - size.width()),
                              fitX(available.right()), fitX(available.left())};
  const std::array<int, 4> ys{fitY(owner.top()), fitY(owner.bottom() + 1),
                              fitY(owner.top() - size.height()), fitY(available.top())};
  QRect best;
  std::int64_t least = -1;
  for (int y : ys) {
    for (int x : xs) {
      const QRect candidate(QPoint(x, y), size);
      const std::int64_t covered = Covered(candidate, owner);
      if (least < 0 || covered < least) {
        best = candidate;
        least = covered;
      }
    }
  }
  return best;
}

}  // namespace

QSize FitToScreen(const QSize& wanted, const QRect& available) {
  return wanted.boundedTo(available.size());
}

SideBySide PlaceWithOwner(const QRect& owner, const QSize& wanted, const QSize& smallest,
                          const QRect& available, std::span<const QRect> others) {
  const QSize fitted = FitToScreen(wanted, available);
  const QSize least = FitToScreen(smallest, available);
  if (const std::optional<QRect> beside = PlaceBeside(owner, fitted, least, available, others)) {
    return {owner, *beside};
  }
  const bool fitsAcross = owner.width() <= available.width();
  const bool fitsDown = owner.height() <= available.height();
  if (fitsAcross && fitsDown) {
    std::optional<SideBySide> sideBySide;
    if (const std::optional<int> width =
            RoomBeside(owner.width(), fitted.width(), least.width(), available.width())) {
      sideBySide = MoveApart(owner, *width, fitted.height(), true, available);
    }
    std::optional<SideBySide> oneAboveTheOther;
    if (const std::optional<int> height =
            RoomBeside(owner.height(), fitted.height(), least.height(), available.height())) {
      oneAboveTheOther = MoveApart(owner, *height, fitted.width(), false, available);
    }
    for (const std::optional<SideBySide>& way : {sideBySide, oneAboveTheOther}) {
      if (way && CoversNone(*way, others)) return *way;
    }
    if (sideBySide) return *sideBySide;
    if (oneAboveTheOther) return *oneAboveTheOther;
    // Neither way has room: the smallest window at one edge of the screen, the owner at the
    // other, whichever way covers less of it.
    const SideBySide across = MoveApart(owner, least.width(), fitted.height(), true, available);
    const SideBySide down = MoveApart(owner, least.height(), fitted.width(), false, available);
    return Covered(down.window, down.owner) < Covered(across.window, across.owner) ? down : across;
  }
  return {owner, LeastCovering(owner, fitted, available)};
}

std::optional<QRect> PlaceBeside(const QRect& owner, const QSize& wanted, const QSize& smallest,
                                 const QRect& available, std::span<const QRect> others) {
  const int height = std::min(wanted.height(), available.height());
  const int width = std::min(wanted.width(), available.width());
  if (height >= smallest.height()) {
    const int top = Fit(owner.top(), height, available.top(), available.bottom());
    const int roomRight = available.right() - owner.right();
    if (roomRight >= smallest.width()) {
      const QRect right(owner.right() + 1, top, std::min(wanted.width(), roomRight), height);
      if (const auto placed = ClearOf(right, others, Away::kRight, smallest)) return placed;
    }
    const int roomLeft = owner.left() - available.left();
    if (roomLeft >= smallest.width()) {
      const int placedWidth = std::min(wanted.width(), roomLeft);
      const QRect left(owner.left() - placedWidth, top, placedWidth, height);
      if (const auto placed = ClearOf(left, others, Away::kLeft, smallest)) return placed;
    }
  }
  if (width >= smallest.width()) {
    const int left = Fit(owner.left(), width, available.left(), available.right());
    const int roomBelow = available.bottom() - owner.bottom();
    if (roomBelow >= smallest.height()) {
      const QRect below(left, owner.bottom() + 1, width, std::min(wanted.height(), roomBelow));
      if (const auto placed = ClearOf(below, others, Away::kDown, smallest)) return placed;
    }
    const int roomAbove = owner.top() - available.top();
    if (roomAbove >= smallest.height()) {
      const int placedHeight = std::min(wanted.height(), roomAbove);
      const QRect above(left, owner.top() - placedHeight, width, placedHeight);
      if (const auto placed = ClearOf(above, others, Away::kUp, smallest)) return placed;
    }
  }
  return std::nullopt;
}

}  // namespace kanbelogen
