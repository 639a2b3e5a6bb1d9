#include "conversion/line_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion.h"

namespace kanbelogen {
namespace {

using Ranges = std::vector<FieldRange>;

struct CheckCase {
  std::string_view line;
  std::size_t index;
  LineKind kind;
  Ranges rejected;
};

// Lines as they are typed, with every field the conversion would stop at.
const CheckCase kCases[] = {
    {"0+20,1+30", 2, LineKind::kPose, {}},
    {"4+x,5-", 2, LineKind::kPose, {}},  // a non-numeric offset sets 0
    {"3+-5,3--5", 1, LineKind::kPose, {}},
    {"0+20,5", 2, LineKind::kPose, {{5, 1}}},
    {"0+20,", 1, LineKind::kPose, {{5, 0}}},
    {"3,x,4+1", 1, LineKind::kPose, {{0, 1}, {2, 1}}},
    {"20+1,19+1", 1, LineKind::kPose, {{0, 4}}},
    {"0+32767,1+32768", 1, LineKind::kPose, {{8, 7}}},
    {"0+20,S10", 1, LineKind::kPose, {{5, 3}}},
    {"0+20,\xE3\x81\x82", 1, LineKind::kPose, {{5, 3}}},
    {"D0=1,D2=1", 3, LineKind::kDigital, {}},
    {"d3=7,x1=0,?2=10", 3, LineKind::kDigital, {}},
    {"D4=1,D0:1,D0=", 3, LineKind::kDigital, {{0, 4}, {5, 4}, {10, 3}}},
    {"D0=1,", 3, LineKind::kDigital, {{5, 0}}},
    {"S10,W500", 1, LineKind::kCommand, {}},
    {"W40000,S,Wx,X9,,", 1, LineKind::kCommand, {}},
    {"s32768,w-32768", 1, LineKind::kCommand, {{0, 6}}},
    {"W-32769,S5,S-40000", 1, LineKind::kCommand, {{0, 7}, {11, 7}}},
    {"E", 4, LineKind::kEnd, {}},
    {"e,D9=z", 4, LineKind::kEnd, {}},
    {";Wave", 0, LineKind::kTitle, {}},
    {";0+20,5", 3, LineKind::kIgnored, {}},
    {"", 2, LineKind::kIgnored, {}},
    {" 0+20,5", 2, LineKind::kIgnored, {}},
    // The first index a script may not hold stops the conversion whatever the line holds.
    {"0+20", kLineLimit, LineKind::kPose, {{0, 4}}},
    {"", kLineLimit, LineKind::kIgnored, {{0, 0}}},
    // No conversion reads a line past it.
    {"0+20,5", kLineLimit + 1, LineKind::kPose, {}},
};

TEST(CheckScriptLine, NamesEachFieldTheConversionStopsAtWithItsMessage) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)) + " at " + std::to_string(c.index));
    const LineCheck check = CheckScriptLine(c.line, c.index);
    EXPECT_EQ(check.kind, c.kind);
    EXPECT_EQ(check.rejectedFields, c.rejected);
    if (c.rejected.empty()) {
      EXPECT_EQ(check.message, std::nullopt);
    } else {
      EXPECT_EQ(check.message, "不適切な文字列を検出" + std::to_string(c.index) + "行目 \r\n" +
                                   std::string(c.line));
    }
  }
}

// 5+x, 5+1x, 5+ and 5-x convert and set channel 5 to 0; the check says so at each such field, and
// of no other field.
TEST(CheckScriptLine, WarnsOfEachFieldThatSetsItsChannelToZero) {
  struct Case {
    std::string_view line;
    std::vector<FieldWarning> warnings;
  };
  const std::string plus5 = "+ の後ろが数値ではないため、チャンネル 5 は 0 になります";
  const Case cases[] = {
      {"5+1x", {{{0, 4}, plus5}}},
      {"0+20,5+x,5+12x", {{{5, 3}, plus5}, {{9, 5}, plus5}}},
      {"5+,19-1e3",
       {{{0, 2}, plus5}, {{3, 6}, "- の後ろが数値ではないため、チャンネル 19 は 0 になります"}}},
      {"05.4+ x", {{{0, 7}, plus5}}},
      {"5+ 12 ,3-2.5,4+-7", {}},
      {"5+x,20+x,6+1", {{{0, 3}, plus5}}},  // the field that stops the conversion is no warning
      {"D0=x", {}},
      {"S5+x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
    EXPECT_EQ(CheckScriptLine(c.line, 1).warnings, c.warnings);
  }
  // Nor at the line limit, where the conversion reads no field.
  EXPECT_TRUE(CheckScriptLine("5+x", kLineLimit).warnings.empty());
}

// A line after a pose line, as a conversion reads it: the conversion fails at the line exactly
// when the check rejects it, with the same message.
TEST(CheckScriptLine, AgreesWithTheConversionOnEveryLine) {
  for (const CheckCase& c : kCases) {
    if (c.index >= kLineLimit || c.kind == LineKind::kTitle) continue;
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
    const std::string script = "0+1\r\n" + std::string(c.line) + "\r\nE";
    const ConversionResult result = ConvertMotion(script, RobotCalibration{});
    const LineCheck check = CheckScriptLine(c.line, 1);
    if (check.message) {
      ASSERT_TRUE(result.failure.has_value());
      EXPECT_EQ(result.failure->message, *check.message);
    } else {
      EXPECT_FALSE(result.failure.has_value());
    }
  }
}

TEST(CheckScriptLine, AgreesWithTheConversionAtTheLineLimit) {
  std::string script;
  for (std::size_t index = 0; index < kLineLimit; ++index) script += "\r\n";
  script += "0+20\r\nE";
  const ConversionResult result = ConvertMotion(script, RobotCalibration{});
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->message, CheckScriptLine("0+20", kLineLimit).message);
}

}  // namespace
}  // namespace kanbelogen
