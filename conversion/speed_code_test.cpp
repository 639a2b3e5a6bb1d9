/*
 * Checks the speed code of single S fields, of lines with several fields and of values that do not
 * fit 16 bits. Each case is a whole command line, so the field walk, the number reading and the
 * mapping are tested together.
 */
#include "conversion/speed_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {
namespace {

struct SpeedCase {
  std::string_view line;
  int16_t code;
};

// Fractions round before the mapping: "S1.5" becomes 2 and gives 7, "S1.4" becomes 1 and gives 4.
TEST(GetSpeedCode, MapsSpeedValuesToCodes) {
  const SpeedCase cases[] = {
      {"S1", 4},   {"S2", 7},    {"S3", 7},    {"S4", 7},      {"S0", 7},          {"S-1", 7},
      {"S-2", 7},  {"S5", 8},    {"S7", 8},    {"S8", 9},      {"S10", 9},         {"S12", 9},
      {"S13", 10}, {"S17", 10},  {"S18", 11},  {"S20", 11},    {"S22", 11},        {"S23", 12},
      {"S27", 12}, {"S28", 13},  {"S32", 13},  {"S33", 14},    {"S37", 14},        {"S38", 15},
      {"S39", 15}, {"S40", 15},  {"S100", 15}, {"S32767", 15}, {"S-3", 6},         {"S-7", 6},
      {"S-8", 5},  {"S-33", 0},  {"S-37", 0},  {"S-38", -1},   {"S-32768", -6547}, {"S1.4", 4},
      {"S1.5", 7}, {"S4.5", 7},  {"S5.5", 8},  {"S 10 ", 9},   {"S+10", 9},        {"S", 15},
      {"Sx", 15},  {"S1e1", 15}, {"S１", 15},  {"s10", 9},     {"S0.5", 7},
  };
  for (const SpeedCase& c : cases) {
    EXPECT_EQ(GetSpeedCode(c.line), std::optional<int16_t>(c.code)) << '"' << c.line << '"';
  }
}

// Only a field's first character counts: " S10" starts with a blank and "WS" with W, so neither is
// an S field. In "S5,10" the comma ends the value at 5.
TEST(GetSpeedCode, TakesTheLastSFieldOfTheLine) {
  const SpeedCase cases[] = {
      {"S10,S1", 4},    {"S1,S10", 9},    {"W500", 0},   {"W500,W10", 0}, {"W500,S20", 11},
      {"S20,W500", 11}, {"S20,x,W1", 11}, {"S20,,", 11}, {"W1,s1", 4},    {"S1, S10", 4},
      {"S10,Sx", 15},   {"Sx,S10", 9},    {"S5,10", 8},  {"W1,WS", 0},
  };
  for (const SpeedCase& c : cases) {
    EXPECT_EQ(GetSpeedCode(c.line), std::optional<int16_t>(c.code)) << '"' << c.line << '"';
  }
}

// One value out of range fails the line wherever it stands, even with a valid S field after it.
TEST(GetSpeedCode, ValuesBeyondSixteenBitsStopTheConversion) {
  const std::string_view outOfRange[] = {"S32768",     "S-32769",    "S32767.5",  "S40000",
                                         "S10,S40000", "S40000,S10", "S-1000000", "W5,S-40000"};
  for (std::string_view line : outOfRange) {
    EXPECT_EQ(GetSpeedCode(line), std::nullopt) << line;
  }
  // The tie rounds to the even -32768, which still fits, while 32767.5 rounds to 32768 and does
  // not.
  EXPECT_EQ(GetSpeedCode("S-32768.5"), std::optional<int16_t>(-6547));
  EXPECT_EQ(GetSpeedCode("S1e9"), std::optional<int16_t>(15)) << "not numeric, so 15";
}

}  // namespace
}  // namespace kanbelogen
