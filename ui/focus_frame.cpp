/*
 * Fills four bars along the inside edge of a rectangle with the palette's active highlight,
 * leaving the painter's state as it was.
 */
#include "ui/focus_frame.h"

#include <QPainter>
#include <QPen>

namespace kanbelogen {

QColor FocusFrameColor(const QPalette& palette) {
  return palette.color(QPalette::Active, QPalette::Highlight);
}

void PaintFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(FocusFrameColor(palette));
  const int width = kFocusFrameWidth;
  painter.drawRect(QRect(rect.left(), rect.top(), rect.width(), width));
  // QRect::bottom() is top + height - 1: for top 0 and height 200 it is 199, so the bar covers
  // rows 198 and 199.
  painter.drawRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width));
  painter.drawRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width));
  painter.drawRect(
      QRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width));
  painter.restore();
}

}  // namespace kanbelogen
