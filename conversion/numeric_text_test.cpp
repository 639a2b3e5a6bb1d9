/*
 * Pins down which texts read as decimal numbers, which double each gives and how a double rounds
 * to 16 bits. The three text functions rest on one scan, so the tables put the same text through
 * them and expect matching answers. RoundToInt16 is tested on doubles directly.
 */
#include "conversion/numeric_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {
namespace {

struct NumericCase {
  std::string_view text;
  double value;
};

TEST(NumericText, AcceptsDecimalNumbersWithSignFractionAndBlanks) {
  // Texts with a point or more than 15 digits go through std::from_chars, so the exact comparison
  // below needs correct rounding there.
  const NumericCase cases[] = {
      {"0", 0.0},        {"90", 90.0},       {"12.5", 12.5},
      {"5.", 5.0},       {".5", 0.5},        {" 90 ", 90.0},
      {"-15", -15.0},    {"+3", 3.0},        {"\t7\t", 7.0},
      {"  -.25", -0.25}, {"+0.0", 0.0},      {"007", 7.0},
      {"32767", 32767},  {"-32768", -32768}, {"1234567890123456789", 1234567890123456789.0},
      {"0.1", 0.1},      {"80.5 ", 80.5},    {"100000000000000000000", 1e20},
  };
  for (const NumericCase& c : cases) {
    EXPECT_TRUE(IsNumericText(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(NumericTextValue(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseNumericText(c.text), std::optional<double>(c.value)) << '"' << c.text << '"';
  }
}

TEST(NumericText, RejectsEverythingElse) {
  const std::string_view cases[] = {
      "",
      " ",
      "\t",
      "+",
      "-",
      ".",
      "+.",
      "1e5",
      "1E5",
      "0x1F",
      "1,000",
      "¥100",
      "$5",
      "1 2",
      "--1",
      "+-1",
      "1.2.3",
      "5-",
      "- 5",
      "1.5x",
      "x",
      "١٢",
      "５",
      "\n5",
      "5\r",
      "inf",
      "nan",
      "1_0",
      "1'000",
      ". 5",
      "5 .",
      "0b1",
      "\x00"
      "5",
  };
  for (std::string_view text : cases) {
    EXPECT_FALSE(IsNumericText(text)) << '"' << text << '"';
    EXPECT_EQ(NumericTextValue(text), 0.0) << '"' << text << '"';
  }
  // The length 2 keeps the NUL in the view; a view made from the literal alone would stop before
  // it and read as "5".
  EXPECT_FALSE(IsNumericText(std::string_view("5\0", 2)));
}

TEST(NumericText, ValuesBeyondDoubleRangeSaturateOrUnderflow) {
  // 1e400 is beyond double's range, so it saturates; the sign is applied afterwards, which gives
  // -DBL_MAX.
  const std::string huge = "1" + std::string(400, '0');
  EXPECT_TRUE(IsNumericText(huge));
  EXPECT_EQ(NumericTextValue(huge), DBL_MAX);
  EXPECT_EQ(NumericTextValue("-" + huge), -DBL_MAX);
  const std::string tiny = "0." + std::string(400, '0') + "1";
  EXPECT_TRUE(IsNumericText(tiny));
  EXPECT_EQ(NumericTextValue(tiny), 0.0);
}

TEST(NumericText, LongTextsParseWithoutTrouble) {
  // The scan stops adding up digits after the fifteenth, so a million sevens cannot overflow its
  // 64-bit sum.
  const std::string digits(1 << 20, '7');
  EXPECT_TRUE(IsNumericText(digits));
  EXPECT_TRUE(std::isfinite(NumericTextValue(digits)));
  EXPECT_FALSE(IsNumericText(digits + "x"));
}

struct RoundCase {
  double value;
  std::optional<int16_t> rounded;
};

TEST(RoundToInt16, RoundsHalvesToEvenWithinSixteenBits) {
  // {} means no result. The limits apply after rounding: 32767.4 gives 32767, but 32767.5 goes to
  // the even 32768 and is out, while -32768.5 goes to the even -32768 and stays in.
  const RoundCase cases[] = {
      {2.5, 2},         {3.5, 4},           {-2.5, -2},    {-3.5, -4},         {0.5, 0},
      {1.5, 2},         {2.4999, 2},        {2.5001, 3},   {-0.4, 0},          {7.0, 7},
      {32767.0, 32767}, {32767.4, 32767},   {32767.5, {}}, {-32768.0, -32768}, {-32768.5, -32768},
      {-32768.6, {}},   {40000.0, {}},      {-1e300, {}},  {INFINITY, {}},     {NAN, {}},
      {32766.5, 32766}, {-32767.5, -32768},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(RoundToInt16(c.value), c.rounded) << c.value;
  }
}

}  // namespace
}  // namespace kanbelogen
