#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

class QPainter;

namespace kanbelogen {

/// The width, in pixels, of the frame that marks the control with the focus.
inline constexpr int kFocusFrameWidth = 2;

/// The colour of the focus frame: the palette's highlight, which stands out against the window's
/// light backgrounds (the drop target's green, a text box's white) by at least 3 to 1.
QColor FocusFrameColor(const QPalette& palette);

/// Draws the focus frame just inside rect: kFocusFrameWidth pixels wide, in FocusFrameColor.
void PaintFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette);

}  // namespace kanbelogen
