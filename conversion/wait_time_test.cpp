/*
 * Checks the wait read from whole command lines: which W field counts, how its value rounds, and
 * how the two ends of the 16-bit range differ, the upper one holding the value and the lower one
 * failing the line.
 */
#include "conversion/wait_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {
namespace {

struct WaitCase {
  std::string_view line;
  int16_t wait;
};

TEST(GetWaitTime, ReadsTheLastWField) {
  const WaitCase cases[] = {
      {"W500", 500},
      {"w500", 500},
      {"W", 1},
      {"Wx", 1},
      {"W1e3", 1},
      {"W32766", 32766},
      {"W32767", 32767},
      {"W32768", 32767},
      {"W99999999", 32767},
      {"W1e400", 1},
      {"W2.5", 2},
      {"W3.5", 4},
      {"W32766.6", 32767},
      {"W-5", -5},
      {"W-32768", -32768},
      {"W-32768.5", -32768},
      {"W0", 0},
      {"W 12 ", 12},
      {"S10", 0},
      {"S10,W20", 20},
      {"W20,S10", 20},
      {"W20,W30", 30},
      {"W30,Wx", 1},
      {"Wx,W30", 30},
      {"W20,x,", 20},
      {"S1, W5", 0},
      {"W+7", 7},
  };
  for (const WaitCase& c : cases) {
    EXPECT_EQ(GetWaitTime(c.line), std::optional<int16_t>(c.wait)) << '"' << c.line << '"';
  }
  // A 1 with 400 zeros is too large for a double yet still numeric, so it gives the longest wait,
  // whereas "W1e400" is not numeric and gives 1.
  const std::string huge = "W1" + std::string(400, '0');
  EXPECT_EQ(GetWaitTime(huge), std::optional<int16_t>(32767));
}

// -32768.5 rounds to the even -32768 and passes above; -32768.6 rounds to -32769 and fails.
TEST(GetWaitTime, ValuesBelowSixteenBitsStopTheConversion) {
  for (std::string_view line :
       {"W-32769", "W-32768.6", "W-40000", "W5,W-40000", "W-40000,W5", "S1,W-40000"}) {
    EXPECT_EQ(GetWaitTime(line), std::nullopt) << line;
  }
  EXPECT_EQ(GetWaitTime("W-1e6"), std::optional<int16_t>(1)) << "not numeric, so 1";
}

}  // namespace
}  // namespace kanbelogen
