/*
 * Runs ConvertMotion on short scripts and compares what comes back: title, line counts, servo and
 * digital tables, playback steps, zeroing fields and failure. The fixture holds one script and
 * robot for the tests of the tables and the playback; the other tests build their own scripts,
 * often as a table of cases. Servo values are compared as texts, where an expected row names its
 * first channels and holds 0 in the rest.
 */
#include "conversion/conversion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "conversion/channel_value_text.h"
#include "conversion/conversion_for_test.h"
#include "conversion/crlf_text_for_test.h"

namespace kanbelogen {
namespace {

class WaveExample : public ::testing::Test {
 protected:
  const std::string script_ = WaveExampleScript();
  const RobotCalibration calibration_ = WaveExampleCalibration();

  // The size checks are ASSERT_EQ because the lines after them index the vectors. A failed one
  // leaves this helper only; the calling test goes on.
  void ExpectTables(const ConversionResult& result) {
    ASSERT_EQ(result.servoFrames.size(), 2u);
    EXPECT_EQ(Texts(result.servoFrames[0].channelValues), Row({"110", "130"}));
    // Channel 0 is not named by 1-100,3+5 and keeps 110. Channel 1 comes to 100 - 100 = 0 but is
    // held as 1, so it does not read as a channel set to 0.
    EXPECT_EQ(Texts(result.servoFrames[1].channelValues), Row({"110", "1", "0", "95"}));
    EXPECT_EQ(SpeedCodes(result), (std::vector<int16_t>{9, 9}));
    EXPECT_EQ(Texts(OutputValues(result, result.servoFrames[0])), Row({"110", "91"}));
    // Only channel 1 is inverted: 221 - 1 = 220 here, 221 - 130 = 91 in the row before.
    EXPECT_EQ(Texts(OutputValues(result, result.servoFrames[1])), Row({"110", "220", "0", "95"}));
    ASSERT_EQ(result.digitalFrames.size(), 2u);
    EXPECT_EQ(result.digitalFrames[0].states, (std::array<int16_t, 4>{1, 0, 1, 0}));
    // D2=0 clears output 2 alone; output 0 stays on because the states carry over from one digital
    // line to the next.
    EXPECT_EQ(result.digitalFrames[1].states, (std::array<int16_t, 4>{1, 0, 0, 0}));
  }
};

TEST_F(WaveExample, FillsTheTablesWithTheChannelValuesAndSpeedCodes) {
  const ConversionResult result = ConvertMotion(script_, calibration_);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.title, "Wave");
  ExpectTables(result);
}

TEST_F(WaveExample, PlaybackStepsFollowTheScript) {
  const ConversionResult result = ConvertMotion(script_, calibration_);
  using Kind = PlaybackStep::Kind;
  // Each row is kind, script line index, number, delay. Poses and digital lines are numbered
  // separately, each from 0. The first pose has no pose before it, so its 525 comes from a fixed
  // travel; 968 is measured from frame 0's channel values to frame 1's.
  const std::vector<std::tuple<Kind, int16_t, int16_t, int16_t>> expected = {
      {Kind::kPose, 2, 0, 525},  {Kind::kTimer, 3, 0, 500}, {Kind::kPose, 4, 1, 968},
      {Kind::kDigital, 5, 0, 1}, {Kind::kDigital, 6, 1, 1},
  };
  ASSERT_EQ(result.playback.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PlaybackStep& step = result.playback[i];
    EXPECT_EQ(std::tuple(step.kind, step.lineIndex, step.number, step.delay), expected[i])
        << "step " << i;
  }
}

TEST(ChannelOutputValue, InvertsEveryValueButZeroOnInvertedChannels) {
  // The result is not held to a range: 221 - 300 = -79 and 221 + 5 = 226. All values here are
  // exact in binary, 120.5 too, so plain equality is enough.
  const std::tuple<double, bool, double> cases[] = {
      {100, true, 121}, {1, true, 220},       {220, true, 1},    {0, true, 0},  {-5, true, 226},
      {300, true, -79}, {120.5, true, 100.5}, {100, false, 100}, {0, false, 0}, {-5, false, -5},
  };
  for (const auto& [value, inverted, output] : cases) {
    EXPECT_EQ(ChannelOutputValue(value, inverted), output) << value << " inverted " << inverted;
  }
}

// No S line is given, so the start speed code 15 applies to all three poses.
TEST(ConvertMotion, FractionalTravelsRoundHalvesToEven) {
  RobotCalibration calibration = Calibration("2.5", "+");
  calibration.home[1] = "3.5";
  // Channel 0 goes 2.5 -> 0 (travel 2.5, so 2); then channel 1 goes 0 -> 3.5 (3.5, so 4).
  const ConversionResult result = ConvertMotion(Join({"0+0", "0+x", "1+0"}), calibration);
  ASSERT_EQ(result.playback.size(), 3u);
  // This step tells the roundings apart: a travel rounded up to 3 would give 5.625, so 6, and an
  // unrounded 2.5 would give 4.6875, so 5.
  EXPECT_EQ(result.playback[1].delay, 4);  // 2 / 8 * 15 = 3.75
  EXPECT_EQ(result.playback[2].delay, 8);  // 4 / 8 * 15 = 7.5, to even
}

TEST(ConvertMotion, TakesTheTitleFromASemicolonAtTheStartOfLineZero) {
  struct Case {
    std::string script;
    std::optional<std::string> title;
  };
  // An empty title differs from none: a lone ";" gives "". Only CR LF ends a line, so a bare LF
  // stays inside the title.
  const Case cases[] = {
      {";Wave\r\n0+1\r\n", "Wave"}, {";\r\n", ""},   {";a;b", "a;b"}, {";あいう\r\n", "あいう"},
      {"0+1\r\n;x\r\n", {}},        {" ;x\r\n", {}}, {"", {}},        {";x\ny\r\n", "x\ny"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertMotion(c.script, {}).title, c.title) << testing::PrintToString(c.script);
  }
}

struct ShapeCase {
  std::string script;
  std::optional<std::string> title;
  int16_t poseLines;
  int16_t digitalLines;
  std::optional<ConversionProblem> problem;
};

// The title and the line counts of every script, whether it converts or not; only a conversion
// that runs to its end carries frames.
TEST(ConvertMotion, TakesTheTitleAndCountsTheLinesBeforeTheEndLine) {
  // The 40000 lines hold no end line, so counting runs into the line limit. The title is still
  // "long", since it is taken before the lines are counted.
  std::string tooLong;
  for (int line = 0; line < 40000; ++line) tooLong += line == 0 ? ";long\r\n" : "0+1\r\n";
  // Counting does not check the fields, so malformed lines count too. D9=1 is found only after the
  // servo frames were filled, so that case also shows that a stopped conversion drops them.
  const ShapeCase cases[] = {
      {"", std::nullopt, 0, 0, std::nullopt},
      {Join({";only", "D0=1", "d1=1"}), "only", 0, 2, std::nullopt},
      {Join({";Wave", "0+1", "D0=1", "0+2", "E", "0+3", "D1=1"}), "Wave", 2, 1, std::nullopt},
      {Join({";", "0+1"}), "", 1, 0, std::nullopt},
      {Join({" ;x", "0+1"}), std::nullopt, 1, 0, std::nullopt},
      {Join({"0+1", ";late"}), std::nullopt, 1, 0, std::nullopt},
      {Join({";T", "0+20,5", "D0=1"}), "T", 1, 1, ConversionProblem::kMalformedLine},
      {Join({";T", "0+20", "D9=1"}), "T", 1, 1, ConversionProblem::kMalformedLine},
      {tooLong, "long", 0, 0, ConversionProblem::kTooManyLines},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.script.substr(0, 40)));
    const ConversionResult result = ConvertMotion(c.script, Calibration("90", "+"));
    EXPECT_EQ(result.title, c.title);
    EXPECT_EQ(result.poseLineCount, c.poseLines);
    EXPECT_EQ(result.digitalLineCount, c.digitalLines);
    ASSERT_EQ(result.failure.has_value(), c.problem.has_value());
    // No failure is not enough: a script of digital lines alone counts them but yields no frames.
    const bool complete = !c.problem && c.poseLines > 0;
    EXPECT_EQ(result.servoFrames.size(), complete ? static_cast<std::size_t>(c.poseLines) : 0u);
    EXPECT_EQ(result.digitalFrames.size(),
              complete ? static_cast<std::size_t>(c.digitalLines) : 0u);
    EXPECT_EQ(result.playback.empty(), !complete);
    if (c.problem) {
      EXPECT_EQ(result.failure->kind, *c.problem);
    }
  }
}

// 5+x, 5+1x and 5+ set channel 5 to 0 and are no error; the conversion names each such field it
// read, and none after the end line or in a conversion that stopped.
TEST(ConvertMotion, NamesTheFieldsThatSetTheirChannelToZero) {
  const ConversionResult result =
      ConvertMotion(Join({";t", "0+1x,1+20,2-x", "S10", "5+12x,5+", "3+ 7 ,4+1.5", "E", "6+x"}),
                    Calibration("90", "+"));
  ASSERT_FALSE(result.failure.has_value());
  EXPECT_EQ(result.zeroingFields, (std::vector<ZeroingField>{
                                      {1, "0+1x", 0, true},
                                      {1, "2-x", 2, false},
                                      {3, "5+12x", 5, true},
                                      {3, "5+", 5, true},
                                  }));
  ASSERT_EQ(result.servoFrames.size(), 3u);
  EXPECT_EQ(Texts(result.servoFrames[1].channelValues), Row({"0", "110", "0", "0", "0", "0"}));

  // 0+x is read before the malformed second line stops the run, yet it must not reach the result.
  EXPECT_TRUE(ConvertMotion(Join({"0+x", "0+20,5"}), {}).zeroingFields.empty());
}

}  // namespace
}  // namespace kanbelogen
