/*
 * Checks how avr-size output becomes flash and RAM totals and how such totals are held against a
 * board's limits. Both tests work on literal text and numbers, so no toolchain or board is needed.
 * The totals of the sample listing, 7058 and 5584 bytes, return as input of the second test.
 */
#include "arduino/section_sizes.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

// avr-size -A of a sketch whose tables overflow an Uno's RAM.
constexpr std::string_view kOversized =
    "big.elf  :\n"
    "section                     size      addr\n"
    ".data                       5418   8388864\n"
    ".text                       1640         0\n"
    ".bss                         166   8394282\n"
    ".stab                      14088         0\n"
    ".comment                      17         0\n"
    ".note.gnu.avr.deviceinfo      64         0\n"
    "Total                      21393\n";

TEST(ReadSectionSizes, AddsTheSectionsThatTakeFlashAndThoseThatTakeRam) {
  const auto sizes = ReadSectionSizes(kOversized);
  ASSERT_TRUE(sizes.has_value());
  EXPECT_EQ(sizes->flashBytes, 1640u + 5418u);
  EXPECT_EQ(sizes->ramBytes, 5418u + 166u);

  // CR LF line ends and the rarer sections: .bootloader joins .text in flash (100 + 20), .noinit
  // counts as RAM and .eeprom as neither.
  const auto withExtras = ReadSectionSizes(
      "s.elf :\r\nsection size addr\r\n.text 100 0\r\n.bootloader 20 0\r\n.noinit 7 0\r\n"
      ".eeprom 9 0\r\n");
  ASSERT_TRUE(withExtras.has_value());
  EXPECT_EQ(withExtras->flashBytes, 120u);
  EXPECT_EQ(withExtras->ramBytes, 7u);

  EXPECT_FALSE(ReadSectionSizes("").has_value());
  EXPECT_FALSE(ReadSectionSizes("avr-size: 'x.elf': No such file\n").has_value());
  // A .text line whose size is no number gives nothing at all, not a total from .data alone.
  EXPECT_FALSE(ReadSectionSizes(".data 12 0\n.text many 0\n").has_value());
}

TEST(CheckSizesFit, NamesTheMemoryThatOverflowsAndSuggestsFlashTablesForRam) {
  BoardDefinition uno;
  uno.name = "Arduino UNO";
  uno.flashBytes = 32256;
  uno.ramBytes = 2048;
  /// The message of the failure, or "fits".
  const auto said = [](const Result<void, FailureKind>& fits) {
    if (fits) return std::string("fits");
    EXPECT_EQ(fits.failure().kind, FailureKind::kTooLarge);
    return fits.failure().message;
  };
  // The limits are inclusive: a sketch that fills both memories to the last byte still fits.
  EXPECT_EQ(said(CheckSizesFit({32256, 2048}, uno, false)), "fits");
  EXPECT_EQ(said(CheckSizesFit({32257, 100}, uno, false)),
            "スケッチが大きすぎます: フラッシュ 32257 B（Arduino UNO は 32256 B まで）。"
            "モーションを短くしてください。");
  EXPECT_EQ(said(CheckSizesFit({7058, 5584}, uno, false)),
            "スケッチが大きすぎます: RAM 5584 B（Arduino UNO は 2048 B まで）。"
            "テーブルをフラッシュに置いてください（--flash、「テーブルをフラッシュに置く」）。");
  // With the tables already in flash, the advice to move them is left out.
  EXPECT_EQ(said(CheckSizesFit({7058, 2049}, uno, true)),
            "スケッチが大きすぎます: RAM 2049 B（Arduino UNO は 2048 B まで）。");
  // A board with no sizes filled in refuses nothing.
  BoardDefinition unknown;
  EXPECT_EQ(said(CheckSizesFit({1000000, 1000000}, unknown, false)), "fits");
}

}  // namespace
}  // namespace kanbelogen
