/*
 * Tests the text a pose line gets when one channel's value is edited or a whole pose is written,
 * with channel values on one side and "channel, sign, offset from home" fields on the other. The
 * first two tests also send the text back through ConvertMotion, so the expected strings are held
 * to what the conversion reads from them. HomesOf builds the calibration for that trip and
 * ConvertedValue reads one channel out of its result. The last test compares text alone.
 */
#include "conversion/pose_line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/conversion.h"

namespace kanbelogen {
namespace {

// Every direction is "+", so an offset adds to its home as written: home 90 with "3+15" gives 105.
RobotCalibration HomesOf(const std::array<double, kChannelCount>& homes) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    // to_string writes six decimals, so a home of 12.5 goes in as "12.500000" and keeps its half.
    std::string text = std::to_string(homes[channel]);
    calibration.home[channel] = text;
    calibration.direction[channel] = "+";
  }
  return calibration;
}

/// The value the conversion gives channel after the pose line alone.
double ConvertedValue(const std::string& line, int channel, const RobotCalibration& calibration) {
  const ConversionResult result = ConvertMotion(line, calibration);
  EXPECT_FALSE(result.failure) << line << ": " << result.failure->message;
  // No expected value in these tests is -1, so a line that yields no servo frame fails the
  // caller's comparison instead of reading an empty list.
  if (result.servoFrames.empty()) return -1;
  return result.servoFrames.front().channelValues[channel];
}

TEST(PoseFieldText, WritesTheFieldAUserTypes) {
  struct Case {
    int channel;
    double value;
    double home;
    std::string field;
  };
  // Offsets are whole numbers, so a home of 12.5 cannot reach every value exactly: 220 needs
  // +207.5, is written as +208, and converts to 220.5, which the conversion holds at 220.
  const std::vector<Case> cases = {
      {3, 105, 90, "3+15"},    {3, 70, 90, "3-20"},   {3, 90, 90, "3+0"},
      {19, 1, 0, "19+1"},      {0, 220, 250, "0-30"}, {4, 1, 12.5, "4-12"},  // 0.5, held at 1
      {4, 220, 12.5, "4+208"},                                               // 220.5, held at 220
      {4, 20.5, 12.5, "4+8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(PoseFieldText(c.channel, c.value, c.home), c.field);
    std::array<double, kChannelCount> homes{};
    homes[c.channel] = c.home;
    EXPECT_EQ(ConvertedValue(c.field, c.channel, HomesOf(homes)), c.value);
  }
}

TEST(WithChannelValue, RewritesTheFieldInTheLinesOwnStyle) {
  struct Case {
    const char* what;
    std::string line;
    int channel;
    double value;
    std::string edited;
  };
  // Every home is 100.
  const std::vector<Case> cases = {
      {"a field up", "0+10,1+20", 1, 150, "0+10,1+50"},
      {"a field down", "0+10,1+20", 1, 80, "0+10,1-20"},
      {"to home", "0+10,1-20", 0, 100, "0+0,1-20"},
      {"the channel text as written", "03+15", 3, 80, "03-20"},
      {"blanks after the offset", "3+15 ,4+1", 3, 125, "3+25 ,4+1"},
      {"of a channel named twice, the one that counts", "3+10,3+20", 3, 130, "3+10,3+30"},
      {"a field that set its channel to 0", "2+1,3+x", 3, 105, "2+1,3+5"},
      {"a plus with a negative offset", "3+-5", 3, 90, "3-10"},
      {"a new channel in rising order", "0+10,5+20", 3, 105, "0+10,3+5,5+20"},
      {"a new channel after the last", "0+10,1+20", 7, 101, "0+10,1+20,7+1"},
      {"a new channel ahead of the first", "5+20,7+1", 2, 99, "2-1,5+20,7+1"},
      {"separated with a blank", "0+10, 5+20", 3, 105, "0+10, 3+5, 5+20"},
      {"ahead of the first, with blanks", "5+20, 7+1", 2, 99, "2-1, 5+20, 7+1"},
      {"channels in no order: at the end", "5+20,0+10", 3, 105, "5+20,0+10,3+5"},
  };
  std::array<double, kChannelCount> homes;
  homes.fill(100);
  const RobotCalibration calibration = HomesOf(homes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The home given here must be the one in the calibration, or the offset written would convert
    // to another value.
    const std::string edited = WithChannelValue(c.line, c.channel, c.value, 100);
    EXPECT_EQ(edited, c.edited);
    // The conversion gives the channel the value, and every other channel what the line gave it.
    const ConversionResult before = ConvertMotion(c.line, calibration);
    const ConversionResult after = ConvertMotion(edited, calibration);
    ASSERT_FALSE(after.failure) << after.failure->message;
    // The loop below reads the first frame, so the test ends here unless there is exactly one.
    ASSERT_EQ(after.servoFrames.size(), 1u);
    for (int channel = 0; channel < kChannelCount; ++channel) {
      // The edited channel is not compared with its old value: "3+x" gave 0 before the edit and
      // "3+5" gives 105 after it.
      const double expected =
          channel == c.channel ? c.value : before.servoFrames.front().channelValues[channel];
      EXPECT_EQ(after.servoFrames.front().channelValues[channel], expected)
          << "channel " << channel;
    }
  }
}

TEST(PoseLineOf, SetsEveryChannelThatHasAValue) {
  std::array<double, kChannelCount> homes;
  homes.fill(90);
  homes[2] = 80.5;
  // Channels left at 0 count as having no value, so channel 1 gets no field in the first two
  // results.
  std::array<double, kChannelCount> values{};
  values[0] = 100;
  values[2] = 70.5;
  values[19] = 90;
  EXPECT_EQ(PoseLineOf(values, homes, "0+1,3+4"), "0+10,2-10,19+0");
  EXPECT_EQ(PoseLineOf(values, homes, "0+1, 3+4"), "0+10, 2-10, 19+0");
  // Without a value for any channel, the line sets all of them to their homes instead of coming
  // out empty.
  EXPECT_EQ(PoseLineOf({}, homes, "0+1"),
            "0+0,1+0,2+0,3+0,4+0,5+0,6+0,7+0,8+0,9+0,10+0,11+0,12+0,13+0,14+0,15+0,16+0,17+0,18+"
            "0,19+0");
}

}  // namespace
}  // namespace kanbelogen
