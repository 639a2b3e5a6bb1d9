/*
 * Checks the byte counts, the byte-range test and the RAM comparison on worked cases. The first
 * two tests convert short scripts, so they depend on the converter too, while the last sets up its
 * boards by hand and passes plain byte counts.
 */
#include "sketch/table_size.h"

#include <gtest/gtest.h>

#include <string>

#include "sketch/sketch_text_for_test.h"

namespace kanbelogen {
namespace {

TEST(TableBytes, CountsRowsAndTheWirelessHeaders) {
  struct Case {
    std::string script;
    std::size_t wired;
    std::size_t wireless;
  };
  // Two poses and three digital lines take 54 + 27 = 81 bytes wired and 81 + 84 = 165 wireless.
  const Case cases[] = {
      {"0+1\r\n", 27, 27 + 84},
      {"0+1\r\n1+1\r\nD0=1\r\nD1=1\r\nD2=1\r\n", 2 * 27 + 3 * 9, 2 * 27 + 3 * 9 + 84},
      {"D0=1\r\n", 0, 84},  // wireless writes the header block alone
      {";nothing\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableBytes(ConvertMotion(c.script, {}), ConversionMode::kWired), c.wired) << c.script;
    EXPECT_EQ(TableBytes(ConvertMotion(c.script, {}), ConversionMode::kWireless), c.wireless)
        << c.script;
  }
}

TEST(TableValuesFitBytes, OnlyWholeNumbersFrom0To255) {
  struct Case {
    std::string script;
    RobotCalibration robot;
    bool fits;
  };
  // A "+" servo adds the signed offset to its home: the first row gives 90 + 20 = 110 and 90 - 20
  // = 70, both within a byte.
  const Case cases[] = {
      {"0+20,1-20\r\nD0=1\r\n", UniformRobot("90", "+"), true},
      {"0+200\r\n", UniformRobot("90", "-"), true},          // 220 inverted is 1
      {"0+-5\r\n", RobotCalibration{}, false},               // "+" has no lower bound
      {"0--300\r\n", UniformRobot("90", "+"), false},        // "-" has no upper bound: 390
      {"0+20\r\n", UniformRobot("80.5", "+"), false},        // 100.5
      {"0+20\r\n", UniformRobot("80.5", "-"), false},        // 120.5
      {"S-40\r\n0+20\r\n", UniformRobot("90", "+"), false},  // speed code -1
      {"S-30\r\n0+20\r\n", UniformRobot("90", "+"), true},   // speed code 1
  };
  for (const Case& c : cases) {
    // value_or keeps the message printable for a robot whose first home position holds no value.
    EXPECT_EQ(TableValuesFitBytes(ConvertMotion(c.script, c.robot)), c.fits)
        << c.script << " home " << c.robot.home[0].value_or("unfilled");
  }
}

TEST(TablesNeedFlash, WhenTheTablesAreLargerThanTheBoardsRam) {
  BoardDefinition uno;
  uno.name = "Arduino UNO";
  uno.ramBytes = 2048;
  // The limit itself still fits: 2048 bytes go into 2048, and one more byte tips the answer.
  EXPECT_FALSE(TablesNeedFlash(2048, uno));
  EXPECT_TRUE(TablesNeedFlash(2049, uno));
  EXPECT_EQ(TableFiguresText(2048, uno), "テーブル 2048 B / Arduino UNO の RAM 2048 B");
  EXPECT_EQ(TableFiguresText(5400, uno),
            "テーブル 5400 B / Arduino UNO の RAM 2048 B（RAM に収まりません）");
  // A default board has no RAM figure, so even 100000 bytes do not call for flash and the text
  // stops after the table size.
  BoardDefinition unknown;
  EXPECT_FALSE(TablesNeedFlash(100000, unknown));
  EXPECT_EQ(TableFiguresText(100000, unknown), "テーブル 100000 B");
}

}  // namespace
}  // namespace kanbelogen
