#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace kanbelogen {

/// Where a new window goes beside another so that it covers none of it: the frame of the new
/// window, wanted in size but never smaller than smallest, inside available (the screen's
/// area for windows) and outside owner (the other window's frame). It goes to the owner's right
/// when there is room, else to its left, else below it, else above it, and shrinks to the room
/// there; it lines up with the owner's top (or left) edge as far as the screen allows. Nothing
/// when no side has room for smallest.
std::optional<QRect> PlaceBeside(const QRect& owner, const QSize& wanted, const QSize& smallest,
                                 const QRect& available);

}  // namespace kanbelogen
