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
  EXPECT_EQ(text.size(), 309u);
  EXPECT_EQ(text.substr(0, 15), "179769313486232");
  EXPECT_EQ(text.find_first_not_of('0', 15), std::string::npos);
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
    if (i % 4 == 2) value = channelRange(random) * std::pow(10.0, exponent(random));
    if (i % 4 == 3) value = std::round(value) + 0.5;  // halves, as from a home like 80.5
    std::string text;
    const double spelled = AppendChannelValueText(text, value);
    ASSERT_EQ(text, ReferenceText(value)) << std::hexfloat << value;
    ASSERT_EQ(spelled, NumericTextValue(text)) << text;
  }
}

TEST(ChannelValueText, AppendsToWhatIsThere) {
  std::string text = "{253,";
  AppendChannelValueText(text, 95);
  AppendChannelValueText(text, 0.25);
  EXPECT_EQ(text, "{253,950.25");
}

}  // namespace
}  // namespace kanbelogen
