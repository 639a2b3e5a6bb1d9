#pragma once

#include <QRect>
#include <QSize>
#include <optional>
#include <span>

namespace kanbelogen {

/// Where a new window goes beside another so that it covers none of it: the frame of the new
/// window, wanted in size but never smaller than smallest, inside available (the screen's
/// area for windows) and outside owner (the other window's frame) and others (the frames of the
/// owner's other open windows). It goes to the owner's right when there is room, else to its
/// left, else below it, else above it, and shrinks to the room there; it lines up with the
/// owner's top (or left) edge as far as the screen allows. Where one of others is in the way it
/// stops short of it, away from the owner if that leaves room for smallest, else along the
/// owner's edge. Nothing when no side has room for smallest.
std::optional<QRect> PlaceBeside(const QRect& owner, const QSize& wanted, const QSize& smallest,
                                 const QRect& available, std::span<const QRect> others);

/// A new window and the window it belongs to, placed together.
struct SideBySide {
  QRect owner;   ///< the owner's frame: where it was, or moved to make room
  QRect window;  ///< the new window's frame
};

/// Where a new window goes beside its owner, on the screen whose area for windows is available,
/// with the owner's other open windows at others: beside the owner where PlaceBeside finds room;
/// else, where the screen is wide (or high) enough for both, side by side (or one above the
/// other) with the owner moved as little as that needs, the first of the two ways that covers
/// none of others, else the first that the screen has room for; else at its smallest at one
/// edge of the screen and the owner at the other, across or down, whichever covers less of the
/// owner; an owner larger than the screen stays where it is, and the window goes where it covers
/// the least of it. The new window is wanted in size but never smaller than smallest, and never
/// larger than available.
SideBySide PlaceWithOwner(const QRect& owner, const QSize& wanted, const QSize& smallest,
                          const QRect& available, std::span<const QRect> others);

/// The size of a window that is wanted in size (frame included) on a screen whose area for
/// windows is available: no larger than that area.
QSize FitToScreen(const QSize& wanted, const QRect& available);

}  // namespace kanbelogen
