/*
 * Checks the text of channel values in two ways: fixed examples with their expected text, and
 * large sets of values compared with a second formatter built on printf. That formatter shares no
 * code with the tested one, so their agreement is independent evidence. The number returned along
 * with a text is checked as well, against what NumericTextValue reads from the text or against the
 * value itself.
 */
#include "conversion/channel_value_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

struct TextCase {
  double value;
  std::string_view text;
};

TEST(ChannelValueText, WritesPlainDecimalWithAtMostFifteenSignificantDigits) {
  // Rounding to 15 digits removes binary noise: 0.1 + 0.2 is 0.30000000000000004 and becomes 0.3.
  // A digit rounded away before the point leaves a zero, so 1234567890123456 ends in 460.
  const TextCase cases[] = {
      {110, "110"},
      {110.5, "110.5"},
      {-2, "-2"},
      {0, "0"},
      {-0.0, "0"},
      {100.5, "100.5"},
      {120.5, "120.5"},
      {0.001, "0.001"},
      {90.1 + 20, "110.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {220, "220"},
      {-5, "-5"},
      {226, "226"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1234567890123460"},
      {1e20, "100000000000000000000"},
      {1e-7, "0.0000001"},
      {1.5e-10, "0.00000000015"},
      {99.99999999999999, "100"},
      {-0.5, "-0.5"},
      {12.25, "12.25"},
      {32767.5, "32767.5"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(ChannelValueText(c.value), c.text) << c.value;
  }
  EXPECT_EQ(ChannelValueText(INFINITY), "0");
  EXPECT_EQ(ChannelValueText(NAN), "0");
}

TEST(ChannelValueText, LargestDoubleIsWrittenInFull) {
  const std::string text = ChannelValueText(DBL_MAX);
  // The decimal exponent is 308, so 309 digits stand before the point: 15 significant ones, then
  // 294 zeros.
  EXPECT_EQ(text.size(), 309u);
  EXPECT_EQ(text.substr(0, 15), "179769313486232");
  EXPECT_EQ(text.find_first_not_of('0', 15), std::string::npos);
}

TEST(ChannelValueText, TheLongestTextsFitTheirBound) {
  // "-0.", 323 zeros and 15 digits.
  const std::string tiny = ChannelValueText(-DBL_TRUE_MIN);
  EXPECT_EQ(tiny.size(), 341u);
  EXPECT_EQ(tiny.substr(0, 3 + 323), "-0." + std::string(323, '0'));
  for (double value : {-DBL_MAX, DBL_MAX, -DBL_TRUE_MIN, -DBL_MIN, -DBL_MIN * 7.77777777777777}) {
    EXPECT_LE(ChannelValueText(value).size(), kLongestChannelValueText) << value;
  }
}

/// The reference: printf's correctly rounded 15 significant digits, rewritten without exponent.
std::string ReferenceText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  std::string text(buffer);
  std::string sign;
  if (text.front() == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  // Leaves out the point at index 1. For 110.5 the buffer holds 1.10500000000000e+02, so digits is
  // 110500000000000 and point becomes 3; that splits into 110 and 500000000000, whose trailing
  // zeros are dropped at the end.
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int point = exponent + 1;  // digits before the point
  std::string whole;
  std::string fraction;
  if (point <= 0) {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

TEST(ChannelValueText, AgreesWithCorrectRoundingAndSpellsTheNumberItReturns) {
  std::mt19937_64 random(20261231);
  std::uniform_real_distribution<double> channelRange(-300.0, 300.0);
  std::uniform_int_distribution<int> exponent(-12, 25);
  for (int i = 0; i < 200000; ++i) {
    double value = channelRange(random);
    if (i % 4 == 1) value = std::round(value * 100) / 100;  // two fraction digits
    // Draws a new number and scales it, which reaches from tiny fractions to numbers with more
    // than 15 whole digits, where the text must be padded with zeros.
    if (i % 4 == 2) value = channelRange(random) * std::pow(10.0, exponent(random));
    if (i % 4 == 3) value = std::round(value) + 0.5;  // halves, as from a home like 80.5
    std::string text;
    const double spelled = AppendChannelValueText(text, value);
    ASSERT_EQ(text, ReferenceText(value)) << std::hexfloat << value;
    ASSERT_EQ(spelled, NumericTextValue(text)) << text;
  }
}

// Whole numbers and sixteenths are what homes such as 90 or 80.5 give.
TEST(ChannelValueText, WritesSixteenthsAsCorrectlyRoundedDecimals) {
  for (double whole : {0.0, 1.0, 9.0, 99.0, 100.0, 220.0, 999.0, 1000.0, 123456.0, 999999.0}) {
    for (int sixteenths = 0; sixteenths < 16; ++sixteenths) {
      for (double sign : {1.0, -1.0}) {
        const double value = sign * (whole + sixteenths / 16.0);
        // ReferenceText would write negative zero as -0, whereas the tested text is 0, so both
        // zeros are left out here.
        if (value == 0.0) continue;
        std::string text;
        const double spelled = AppendChannelValueText(text, value);
        EXPECT_EQ(text, ReferenceText(value)) << value;
        // These values need at most 10 digits, as 999999.9375 does, so nothing is rounded away and
        // the value itself must come back.
        EXPECT_EQ(spelled, value) << value;
      }
    }
  }
}

TEST(SpelledChannelValue, IsTheNumberTheTextSpells) {
  const double values[] = {90.5,   110,          -7.25,     0.1 + 0.2,          1.0 / 3,
                           1e300,  1e6 + 0.0625, 1234567.5, 12.345678901234567, DBL_TRUE_MIN,
                           -0.001, 999999.9375};
  for (double value : values) {
    // SpelledChannelValue returns whole sixteenths below 1e11 without writing a text, so 90.5 and
    // 999999.9375 check that shortcut, while 1.0 / 3 goes through the rounded text.
    EXPECT_EQ(SpelledChannelValue(value), NumericTextValue(ChannelValueText(value))) << value;
  }
  EXPECT_EQ(SpelledChannelValue(90.5), 90.5);
  EXPECT_EQ(SpelledChannelValue(0.1 + 0.2), 0.3);
  for (double value : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    const double spelled = SpelledChannelValue(value);
    EXPECT_EQ(spelled, 0.0) << value;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(spelled)) << value;
  }
}

TEST(ChannelValueText, AppendsToWhatIsThere) {
  std::string text = "{253,";
  AppendChannelValueText(text, 95);
  AppendChannelValueText(text, 0.25);
  // No separator is added: 95 and 0.25 run together as 950.25, so commas are left to the caller.
  EXPECT_EQ(text, "{253,950.25");
}

}  // namespace
}  // namespace kanbelogen
