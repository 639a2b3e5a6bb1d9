/*
 * Holds ExactHome to the general double-based path: for the same home and field, both must give
 * the same text and the very same number. ExpectAsGeneralPath compares the channel value and then
 * its inverse; the tests feed it fixed homes over the full 16-bit offset range and then random
 * ones. A separate test settles which homes From takes.
 */
#include "conversion/exact_home.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "conversion/channel_value_text.h"
#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

// Write adds no terminating null, so its count sets the length; both arguments are evaluated
// before the string copies text.
std::string Written(int64_t value) {
  char text[ExactHome::kLongestText];
  return std::string(text, ExactHome::Write(value, text));
}

/// Checks one field against the general path: the value PoseFieldValue gives, its text and the
/// number that text spells, and the same for the inverted output value.
void ExpectAsGeneralPath(double homeValue, const ExactHome& home, const PoseField& field) {
  std::string text;
  const double number = AppendChannelValueText(text, PoseFieldValue(field, homeValue));
  const int64_t value = home.FieldValue(field);
  // A failed ASSERT leaves only this helper, so the caller's loops carry on with the next field.
  ASSERT_EQ(Written(value), text) << homeValue << " offset " << field.offset;
  ASSERT_EQ(ExactHome::Number(value), number) << homeValue << " offset " << field.offset;
  // A value of 0, such as 90 plus an offset of -90, ends here without a check of its inverse.
  if (number == 0.0) return;
  std::string invertedText;
  const double inverted = AppendChannelValueText(invertedText, 221.0 - number);
  ASSERT_EQ(Written(ExactHome::Inverted(value)), invertedText) << homeValue;
  ASSERT_EQ(ExactHome::Number(ExactHome::Inverted(value)), inverted) << homeValue;
}

TEST(ExactHome, TakesWholeNumbersOfSixteenthsBelowAMillion) {
  for (std::string_view text :
       {"0", "90", "-90", "90.5", "80.25", "0.0625", "-0.125", "999999.9375", "220", " 7 "}) {
    EXPECT_TRUE(ExactHome::From(NumericTextValue(text)).has_value()) << text;
  }
  // 0.03125 is exact in binary but only half a sixteenth; 1e6 and -1e6 are the excluded bounds
  // themselves.
  const double rejected[] = {90.1,
                             0.3,
                             1.0 / 3,
                             0.03125,
                             1e6,
                             -1e6,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::max()};
  for (double home : rejected) EXPECT_FALSE(ExactHome::From(home).has_value()) << home;
}

TEST(ExactHome, GivesTheGeneralPathsTextsAndNumbersForEveryOffset) {
  for (std::string_view text : {"0", "90", "-90", "90.5", "80.25", "0.0625", "219.9375",
                                "999999.9375", "-999999.5", "32767", "-32768.75"}) {
    const double homeValue = NumericTextValue(text);
    const std::optional<ExactHome> home = ExactHome::From(homeValue);
    ASSERT_TRUE(home.has_value()) << text;
    // An int counter can pass 32767 and end the loop, which an int16_t could not.
    for (int offset = -32768; offset <= 32767; ++offset) {
      for (bool plus : {true, false}) {
        const PoseField field{0, plus, true, static_cast<int16_t>(offset)};
        ExpectAsGeneralPath(homeValue, *home, field);
      }
    }
    ExpectAsGeneralPath(homeValue, *home, PoseField{0, true, false, 0});
  }
}

TEST(ExactHome, GivesTheGeneralPathsTextsForRandomHomes) {
  std::mt19937 random(11);
  // The bounds are the last counts From takes: 15,999,999 / 16 is 999999.9375, and dividing by 16
  // loses nothing.
  std::uniform_int_distribution<int64_t> sixteenths(-15'999'999, 15'999'999);
  std::uniform_int_distribution<int> offset(-32768, 32767);
  for (int round = 0; round < 2000; ++round) {
    const double homeValue = static_cast<double>(sixteenths(random)) / 16.0;
    const std::optional<ExactHome> home = ExactHome::From(homeValue);
    ASSERT_TRUE(home.has_value()) << homeValue;
    for (int i = 0; i < 50; ++i) {
      const PoseField field{0, i % 2 == 0, true, static_cast<int16_t>(offset(random))};
      ExpectAsGeneralPath(homeValue, *home, field);
    }
  }
}

}  // namespace
}  // namespace kanbelogen
