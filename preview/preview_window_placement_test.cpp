#include "preview/preview_window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

std::string Text(const std::optional<QRect>& rect) {
  if (!rect) return "nothing";
  return std::to_string(rect->x()) + "," + std::to_string(rect->y()) + " " +
         std::to_string(rect->width()) + "x" + std::to_string(rect->height());
}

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
        PlaceBeside(testCase.owner, wanted, smallest, testCase.available);
    EXPECT_EQ(Text(placed), Text(testCase.expected)) << testCase.name;
    if (!placed) continue;
    EXPECT_FALSE(placed->intersects(testCase.owner)) << testCase.name;
    EXPECT_TRUE(testCase.available.contains(*placed)) << testCase.name;
  }
}

}  // namespace
}  // namespace kanbelogen
