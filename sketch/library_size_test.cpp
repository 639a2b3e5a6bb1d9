/*
 * Checks the byte totals, the list of largest motions and the choice between RAM and flash with
 * motions built to a chosen size. At 27 bytes a pose in wired mode, the pose counts put the totals
 * just under or just over the Uno's limits, so changing a count or the bytes per pose can move a
 * case to the other side.
 */
#include "sketch/library_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arduino/uno_board_for_test.h"

namespace kanbelogen {
namespace {

/// A motion of poses pose lines (27 bytes each; 84 more in wireless mode).
LibraryMotion Motion(const std::string& file, int poses) {
  std::string script;
  // The value after the plus repeats from 0 after 99; the table size depends on the number of
  // lines, not on these values.
  for (int pose = 0; pose < poses; ++pose) script += "0+" + std::to_string(pose % 100) + "\r\n";
  return {file, file.substr(0, file.find('.')), ConvertMotion(script, {})};
}

TEST(LibraryTableBytes, EveryMotionsTablesInTheMode) {
  const std::vector<LibraryMotion> motions{Motion("a.msf", 2), Motion("b.msf", 3)};
  EXPECT_EQ(LibraryTableBytes(motions, ConversionMode::kWired), 5u * 27);
  // The 84 extra bytes come once per motion, not per pose: 135 + 168 = 303.
  EXPECT_EQ(LibraryTableBytes(motions, ConversionMode::kWireless), 5u * 27 + 2 * 84);
}

TEST(LargestMotionsText, TheThreeLargestFirst) {
  // b and d tie at 4 * 27 = 108 bytes, and b comes first as the earlier. a, with 27, is the fourth
  // and is left out.
  const std::vector<LibraryMotion> motions{Motion("a.msf", 1), Motion("b.msf", 4),
                                           Motion("c.msf", 2), Motion("d.msf", 4)};
  EXPECT_EQ(LargestMotionsText(motions, ConversionMode::kWired),
            "b.msf 108 B、d.msf 108 B、c.msf 54 B");
  EXPECT_EQ(LargestMotionsText(std::span(motions).first(1), ConversionMode::kWireless),
            "a.msf 111 B");
}

TEST(PlaceLibraryTables, InRamWhenTheyFitElseInFlashElseTheLargestAreNamed) {
  const BoardDefinition uno = UnoForTest();  // 2048 B of RAM, 32256 B of flash
  // 75 poses * 27 = 2025 bytes, 23 below the RAM; the 80 poses of the next library exceed it by
  // 112.
  const std::vector<LibraryMotion> small{Motion("a.msf", 30), Motion("b.msf", 45)};  // 2025 B
  const std::vector<LibraryMotion> large{Motion("a.msf", 40), Motion("b.msf", 40)};  // 2160 B
  std::vector<LibraryMotion> huge;
  // 240 to 244 poses make 1210 in all, and 1210 * 27 = 32670 bytes, 414 over the flash. The
  // differing counts give the message a definite order, m4 first.
  for (int n = 0; n < 5; ++n) huge.push_back(Motion("m" + std::to_string(n) + ".msf", 240 + n));
  struct Case {
    const std::vector<LibraryMotion>* motions;
    const BoardDefinition* board;
    bool flashAsked;
    bool flash;
    bool moved;
  };
  // The moved flag is expected only where flash was needed but not asked for. Without a board even
  // the large library stays in RAM.
  const Case cases[] = {
      {&small, &uno, false, false, false},    {&small, &uno, true, true, false},
      {&large, &uno, false, true, true},      {&large, &uno, true, true, false},
      {&large, nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    const auto placed =
        PlaceLibraryTables(*c.motions, ConversionMode::kWired, c.board, c.flashAsked);
    ASSERT_TRUE(placed) << placed.failure().message;
    EXPECT_EQ(placed->tableBytes, LibraryTableBytes(*c.motions, ConversionMode::kWired));
    EXPECT_EQ(placed->flash, c.flash);
    EXPECT_EQ(placed->movedToFlash, c.moved);
  }
  const auto tooLarge = PlaceLibraryTables(huge, ConversionMode::kWired, &uno, false);
  ASSERT_FALSE(tooLarge);
  EXPECT_EQ(tooLarge.failure().message,
            "5 つのモーションのテーブル 32670 B は Arduino UNO のフラッシュ 32256 B に収まりません"
            "（大きいモーション: m4.msf 6588 B、m3.msf 6561 B、m2.msf 6534 B）。");
}

}  // namespace
}  // namespace kanbelogen
