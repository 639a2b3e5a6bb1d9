#include "preview/preview_window_placement.h"

#include <algorithm>

namespace kanbelogen {
namespace {

/// The start of a span of length inside [low, high] (inclusive pixel edges), as near to wanted
/// as it fits.
int Fit(int wanted, int length, int low, int high) {
  return std::max(low, std::min(wanted, high - length + 1));
}

}  // namespace

std::optional<QRect> PlaceBeside(const QRect& owner, const QSize& wanted, const QSize& smallest,
                                 const QRect& available) {
  const int height = std::min(wanted.height(), available.height());
  const int width = std::min(wanted.width(), available.width());
  if (height >= smallest.height()) {
    const int top = Fit(owner.top(), height, available.top(), available.bottom());
    const int roomRight = available.right() - owner.right();
    if (roomRight >= smallest.width()) {
      return QRect(owner.right() + 1, top, std::min(wanted.width(), roomRight), height);
    }
    const int roomLeft = owner.left() - available.left();
    if (roomLeft >= smallest.width()) {
      const int placedWidth = std::min(wanted.width(), roomLeft);
      return QRect(owner.left() - placedWidth, top, placedWidth, height);
    }
  }
  if (width >= smallest.width()) {
    const int left = Fit(owner.left(), width, available.left(), available.right());
    const int roomBelow = available.bottom() - owner.bottom();
    if (roomBelow >= smallest.height()) {
      return QRect(left, owner.bottom() + 1, width, std::min(wanted.height(), roomBelow));
    }
    const int roomAbove = owner.top() - available.top();
    if (roomAbove >= smallest.height()) {
      const int placedHeight = std::min(wanted.height(), roomAbove);
      return QRect(left, owner.top() - placedHeight, width, placedHeight);
    }
  }
  return std::nullopt;
}

}  // namespace kanbelogen
