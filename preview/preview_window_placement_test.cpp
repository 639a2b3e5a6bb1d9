/*
 * Checks the arithmetic of window placement without opening a window. The tables for the two
 * placement functions want a window of 1000x600, no smaller than 560x360, and give the owner's
 * frame, sometimes the screen or another window, and the frame expected. A row's result is
 * compared as text first, then against rules that don't depend on the row's numbers, such as
 * staying on the screen. The tests share no state, so a row can be added or changed without
 * touching the others.
 */
#include "preview/preview_window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

// Writes a frame as "x,y widthxheight", so that a failed comparison shows numbers. A plain QRect
// converts to the optional, which lets the owner tests use it too.
std::string Text(const std::optional<QRect>& rect) {
  if (!rect) return "nothing";
  return std::to_string(rect->x()) + "," + std::to_string(rect->y()) + " " +
         std::to_string(rect->width()) + "x" + std::to_string(rect->height());
}

// The room beside the owner decides each row. An owner at x 300, 820 wide, ends at 1120 and leaves
// 1920 - 1120 = 800, enough for 560, so the window is narrowed to 800. At x 1000 only 100 are
// left, so it goes to the left. On the 1024x768 screen 204 remain across and 208 down, both too
// little, hence nothing.
TEST(PlaceBesideTest, GoesWhereItCoversNothingOfTheOwner) {
  const QSize wanted(1000, 600);
  const QSize smallest(560, 360);
  const QRect fullHd(0, 0, 1920, 1040);  // below it, a task bar
  const struct {
    const char* name;
    QRect owner;
    QRect available;
    std::optional<QRect> expected;
  } cases[] = {
      {"right of the owner", QRect(40, 60, 820, 560), fullHd, QRect(860, 60, 1000, 600)},
      {"right, narrowed to the room", QRect(300, 60, 820, 560), fullHd, QRect(1120, 60, 800, 600)},
      {"left, where the right has no room", QRect(1000, 60, 820, 560), fullHd,
       QRect(0, 60, 1000, 600)},
      {"lifted to stay on the screen", QRect(40, 700, 820, 300), fullHd,
       QRect(860, 440, 1000, 600)},
      {"below, on a narrow screen", QRect(0, 0, 820, 560), QRect(0, 0, 1280, 1024),
       QRect(0, 560, 1000, 464)},
      {"above, when the owner sits low", QRect(200, 500, 820, 524), QRect(0, 0, 1280, 1024),
       QRect(200, 0, 1000, 500)},
      {"on a second screen to the right of the first", QRect(1960, 0, 820, 560),
       QRect(1920, 0, 1920, 1080), QRect(2780, 0, 1000, 600)},
      {"nothing where no side has room", QRect(0, 0, 820, 560), QRect(0, 0, 1024, 768),
       std::nullopt},
  };
  for (const auto& testCase : cases) {
    const std::optional<QRect> placed =
        PlaceBeside(testCase.owner, wanted, smallest, testCase.available, {});
    EXPECT_EQ(Text(placed), Text(testCase.expected)) << testCase.name;
    // The row that expects nothing ends here, since the checks below read the frame.
    if (!placed) continue;
    // Frames that touch don't intersect: a QRect at x 40, 820 wide, has its last column at 859,
    // and the window starts at 860.
    EXPECT_FALSE(placed->intersects(testCase.owner)) << testCase.name;
    EXPECT_TRUE(testCase.available.contains(*placed)) << testCase.name;
  }
}

// The owner takes the shorter way. At x 552 neither side has 560, but 820 + 1000 fits in 1920:
// moving right to 1000 costs 448, moving left to 100 costs 452, so it goes right; from x 545 it is
// 455 against 445, so left. On 1280x640 the smallest window would cover 100x300 of the owner
// across but 820x20 down, so down wins.
TEST(PlaceWithOwnerTest, SideBySideWhereTheScreenIsWideEnoughElseCoveringTheLeast) {
  const QSize wanted(1000, 600);
  const QSize smallest(560, 360);
  const QRect fullHd(0, 0, 1920, 1040);
  const struct {
    const char* name;
    QRect owner;
    QRect available;
    QRect expectedOwner;
    QRect expectedWindow;
  } cases[] = {
      {"beside, the owner staying", QRect(40, 60, 820, 560), fullHd, QRect(40, 60, 820, 560),
       QRect(860, 60, 1000, 600)},
      {"a centred owner moves aside for the window on its left", QRect(552, 240, 820, 560), fullHd,
       QRect(1000, 240, 820, 560), QRect(0, 240, 1000, 600)},
      {"an owner a little left of the middle moves left", QRect(545, 240, 820, 560), fullHd,
       QRect(100, 240, 820, 560), QRect(920, 240, 1000, 600)},
      {"one above the other on a narrow screen, the owner lifted", QRect(200, 200, 820, 560),
       QRect(0, 0, 1280, 1024), QRect(200, 0, 820, 560), QRect(200, 560, 1000, 464)},
      {"the smallest window and the owner at the screen's edges where neither way has room",
       QRect(100, 100, 820, 560), QRect(0, 0, 1280, 720), QRect(0, 100, 820, 560),
       QRect(720, 100, 560, 600)},
      {"one above the other where that covers less", QRect(100, 100, 820, 300),
       QRect(0, 0, 1280, 640), QRect(100, 0, 820, 300), QRect(100, 280, 1000, 360)},
      {"an owner taller than the screen stays; the window covers the least of it",
       QRect(70, 0, 820, 557), QRect(0, 0, 960, 540), QRect(70, 0, 820, 557),
       QRect(0, 0, 960, 540)},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const SideBySide placed =
        PlaceWithOwner(testCase.owner, wanted, smallest, testCase.available, {});
    EXPECT_EQ(Text(placed.owner), Text(testCase.expectedOwner));
    EXPECT_EQ(Text(placed.window), Text(testCase.expectedWindow));
    EXPECT_TRUE(testCase.available.contains(placed.window)) << "off the screen";
    // An owner that stays may reach past the screen, as the one 557 high on a screen of 540 does;
    // one that was moved must fit.
    if (placed.owner != testCase.owner) {
      EXPECT_TRUE(testCase.available.contains(placed.owner)) << "the owner moved off the screen";
    }
  }
}

// The other window limits the room as the screen's edge does. From 860 to 1500 there are 640,
// enough, so the window is narrowed; from 860 to 1000 only 140, so it keeps its width and ends at
// y 500, 440 high.
TEST(PlaceWithOwnerTest, KeepsClearOfTheOwnersOtherWindowsWhereTheScreenHasRoom) {
  const QSize wanted(1000, 600);
  const QSize smallest(560, 360);
  const QRect fullHd(0, 0, 1920, 1040);
  const struct {
    const char* name;
    QRect owner;
    QRect other;  // another window of the owner's, open
    QRect expectedOwner;
    QRect expectedWindow;
    bool clear;  // whether it covers neither the owner nor the other window
  } cases[] = {
      {"left, where the other window is on the right", QRect(600, 60, 700, 560),
       QRect(1300, 60, 620, 600), QRect(600, 60, 700, 560), QRect(0, 60, 600, 600), true},
      {"narrowed to stop short of the other window", QRect(40, 60, 820, 560),
       QRect(1500, 0, 420, 1040), QRect(40, 60, 820, 560), QRect(860, 60, 640, 600), true},
      {"shortened where narrowing leaves too little", QRect(40, 60, 820, 560),
       QRect(1000, 500, 920, 540), QRect(40, 60, 820, 560), QRect(860, 60, 1000, 440), true},
      {"below, narrowed, where the other window takes the right", QRect(0, 0, 820, 560),
       QRect(820, 0, 640, 740), QRect(0, 0, 820, 560), QRect(0, 560, 820, 480), true},
      {"the owner moves down where the other window takes the left", QRect(1000, 240, 820, 560),
       QRect(0, 240, 900, 600), QRect(1000, 480, 820, 560), QRect(920, 0, 1000, 480), true},
      {"as if alone where no place keeps clear of both", QRect(1000, 240, 820, 560),
       QRect(0, 240, 1000, 600), QRect(1000, 240, 820, 560), QRect(0, 240, 1000, 600), false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const QRect others[] = {testCase.other};
    const SideBySide placed = PlaceWithOwner(testCase.owner, wanted, smallest, fullHd, others);
    EXPECT_EQ(Text(placed.owner), Text(testCase.expectedOwner));
    EXPECT_EQ(Text(placed.window), Text(testCase.expectedWindow));
    EXPECT_TRUE(fullHd.contains(placed.window)) << "off the screen";
    EXPECT_TRUE(fullHd.contains(placed.owner)) << "the owner moved off the screen";
    EXPECT_GE(placed.window.width(), smallest.width());
    EXPECT_GE(placed.window.height(), smallest.height());
    EXPECT_FALSE(placed.window.intersects(placed.owner)) << "it covers the owner";
    // False only for the last row, where the frame is the one the owner alone would give and the
    // other window is covered.
    EXPECT_EQ(!placed.window.intersects(testCase.other) && !placed.owner.intersects(testCase.other),
              testCase.clear);
  }
}

// Width and height are limited separately, and the area's position plays no part: the one at
// 1920,30 still gives 960x510.
TEST(FitToScreenTest, NeverLargerThanTheScreensAreaForWindows) {
  EXPECT_EQ(FitToScreen(QSize(1000, 600), QRect(0, 0, 1920, 1040)), QSize(1000, 600));
  EXPECT_EQ(FitToScreen(QSize(2000, 1160), QRect(0, 0, 1920, 1040)), QSize(1920, 1040));
  EXPECT_EQ(FitToScreen(QSize(1000, 600), QRect(1920, 30, 960, 510)), QSize(960, 510));
}

}  // namespace
}  // namespace kanbelogen
