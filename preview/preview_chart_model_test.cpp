/*
 * Checks the chart model against points worked out by hand from small motions. Pose fills in a row
 * of channel values, WavePreview supplies a motion with poses, a wait and a digital step that
 * several tests extend, and ExpectLine compares a built line with the expected one point by point.
 * The remaining tests build their own short previews for broken lines, held channels, a single
 * pose and an empty preview.
 */
#include "preview/preview_chart_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

using Kind = PlaybackStep::Kind;
using Line = std::vector<ChartPoint>;

// Channels past the given values stay 0, which the model reads as not set. The list must not be
// longer than kChannelCount, as the index is unchecked.
std::array<double, kChannelCount> Pose(std::vector<double> firstValues) {
  std::array<double, kChannelCount> row{};
  for (std::size_t i = 0; i < firstValues.size(); ++i) row[i] = firstValues[i];
  return row;
}

/// The played wave example: poses at 0, 762 and 1288 ms, a 500 ms wait at 262 ms, output 0 on
/// at 1287 ms, 1888 ms in all.
MotionPreview WavePreview() {
  MotionPreview preview;
  // The steps follow one another without gaps: 0 + 262 = 262, 262 + 500 = 762, 762 + 525 = 1287,
  // 1287 + 1 = 1288 and 1288 + 600 = 1888, which equals totalMs. The final hold point therefore
  // repeats the last ramp's end and is dropped.
  preview.steps = {Step(Kind::kPose, 0, 0, 262), Step(Kind::kTimer, 0, 262, 500),
                   Step(Kind::kPose, 1, 762, 525), Step(Kind::kDigital, 0, 1287, 1),
                   Step(Kind::kPose, 2, 1288, 600)};
  preview.poseValues = {Pose({120, 100, 0}), Pose({95, 100, 140}), Pose({95, 92, 140})};
  preview.digitalStates = {{1, 0, 0, 0}};
  preview.totalMs = 1888;
  return preview;
}

void ExpectLine(const Line& actual, const Line& expected) {
  // Stops this helper before the loop can index past a shorter line. It leaves only the helper, so
  // the calling test carries on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(actual[i].seconds, expected[i].seconds) << "point " << i;
    EXPECT_DOUBLE_EQ(actual[i].value, expected[i].value) << "point " << i;
  }
}

TEST(PreviewChartModelTest, EachMovingChannelRampsDuringItsPoseDelayAndHoldsUntilTheNext) {
  const PreviewChartModel model = BuildPreviewChartModel(WavePreview());
  // Channel 2 counts as moving because it goes from 0 to 140, although its drawn line is flat.
  ASSERT_EQ(model.series.size(), 3u);
  const std::vector<Line> expected = {
      {{0, 120}, {0.262, 120}, {0.762, 120}, {1.287, 95}, {1.288, 95}, {1.888, 95}},
      {{0, 100}, {0.262, 100}, {0.762, 100}, {1.287, 100}, {1.288, 100}, {1.888, 92}},
      // channel 2 has no value before pose 1: its line starts there
      {{0.762, 140}, {1.287, 140}, {1.288, 140}, {1.888, 140}},
  };
  for (int channel = 0; channel < 3; ++channel) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_EQ(model.series[channel].channel, channel);
    ASSERT_EQ(model.series[channel].segments.size(), 1u);
    ExpectLine(model.series[channel].segments[0], expected[channel]);
  }
  // The minimum is where channel 1 ends. Channel 2's 0 at pose 0 does not count, since an unset
  // value makes no point.
  EXPECT_DOUBLE_EQ(model.minValue, 92);
  EXPECT_DOUBLE_EQ(model.maxValue, 140);
  EXPECT_DOUBLE_EQ(model.totalSeconds, 1.888);
}

TEST(PreviewChartModelTest, PosesAreMarkedAndTimerWaitsSpanned) {
  MotionPreview preview = WavePreview();
  preview.steps.push_back(Step(Kind::kTimer, 0, 1888, 0));  // a zero wait has no span
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  ASSERT_EQ(model.poseMarks.size(), 3u);
  const std::vector<std::pair<double, int>> marks = {{0, 0}, {0.762, 1}, {1.288, 2}};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_DOUBLE_EQ(model.poseMarks[i].seconds, marks[i].first);
    EXPECT_EQ(model.poseMarks[i].poseNumber, marks[i].second);
  }
  ASSERT_EQ(model.timerWaits.size(), 1u);
  EXPECT_DOUBLE_EQ(model.timerWaits[0].startSeconds, 0.262);
  EXPECT_DOUBLE_EQ(model.timerWaits[0].endSeconds, 0.762);
}

TEST(PreviewChartModelTest, DigitalOutputsBecomeStepLinesOfTheirStates) {
  MotionPreview preview = WavePreview();
  // Output 1 switches on at 1.888 s; one millisecond later output 0 goes off and output 3 on.
  // Output 2 never changes, so its lane has just a start and an end.
  preview.steps.push_back(Step(Kind::kDigital, 1, 1888, 1));
  preview.steps.push_back(Step(Kind::kDigital, 2, 1889, 1));
  preview.digitalStates.push_back({1, 1, 0, 0});  // output 0 stays on: no corner
  preview.digitalStates.push_back({0, 1, 0, 7});  // any state but 0 draws as on
  // Ending after the last change gives every lane a closing corner of its own at 1.89 s.
  preview.totalMs = 1890;
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  ASSERT_EQ(model.digitalLanes.size(), 4u);
  const std::vector<Line> expected = {
      {{0, 0}, {1.287, 0}, {1.287, 1}, {1.889, 1}, {1.889, 0}, {1.89, 0}},
      {{0, 0}, {1.888, 0}, {1.888, 1}, {1.89, 1}},
      {{0, 0}, {1.89, 0}},
      {{0, 0}, {1.889, 0}, {1.889, 1}, {1.89, 1}},
  };
  for (int output = 0; output < kDigitalOutputCount; ++output) {
    SCOPED_TRACE("output " + std::to_string(output));
    EXPECT_EQ(model.digitalLanes[output].output, output);
    ExpectLine(model.digitalLanes[output].corners, expected[output]);
  }
}

TEST(PreviewChartModelTest, AChannelWithoutValueBreaksItsLine) {
  MotionPreview preview;
  preview.steps = {Step(Kind::kPose, 0, 0, 100), Step(Kind::kPose, 1, 100, 200),
                   Step(Kind::kPose, 2, 300, 50)};
  // Channel 1 is set, unset and set again, so its line must split in two. Channel 0 stays 0 and
  // gets no series.
  preview.poseValues = {Pose({0, 30}), Pose({0, 0}), Pose({0, 60})};
  preview.totalMs = 350;
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  ASSERT_EQ(model.series.size(), 1u);  // channel 0 never leaves 0
  EXPECT_EQ(model.series[0].channel, 1);
  ASSERT_EQ(model.series[0].segments.size(), 2u);
  // The first piece ends at 0.1 s, when pose 0's delay is over and pose 1 clears the value.
  ExpectLine(model.series[0].segments[0], {{0, 30}, {0.1, 30}});
  // The new piece starts at 60 rather than ramping up from 30, because a reopened line has no
  // earlier value to move from.
  ExpectLine(model.series[0].segments[1], {{0.3, 60}, {0.35, 60}});
  EXPECT_TRUE(model.digitalLanes.empty());
}

TEST(PreviewChartModelTest, ChannelsThatHoldOneValueThroughoutGetNoLine) {
  MotionPreview preview;
  preview.steps = {Step(Kind::kPose, 0, 0, 100), Step(Kind::kPose, 1, 100, 200)};
  // Only channel 1 differs between the poses; channels 0 and 3 hold 90 and 70, and channel 2 is
  // unset.
  preview.poseValues = {Pose({90, 80, 0, 70}), Pose({90, 85, 0, 70})};
  preview.totalMs = 300;
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  ASSERT_EQ(model.series.size(), 1u);
  EXPECT_EQ(model.series[0].channel, 1);
  // The held 70 and 90 lie outside this range, which covers drawn lines only.
  EXPECT_DOUBLE_EQ(model.minValue, 80);
  EXPECT_DOUBLE_EQ(model.maxValue, 85);
}

TEST(PreviewChartModelTest, WhenNothingMovesEveryChannelWithAValueIsDrawn) {
  MotionPreview preview;
  // One pose has no neighbour to differ from, so the fallback draws channels 0 and 3 and skips
  // those at 0.
  preview.steps = {Step(Kind::kPose, 0, 0, 131)};
  preview.poseValues = {Pose({90, 0, 0, 70})};
  preview.totalMs = 131;
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  ASSERT_EQ(model.series.size(), 2u);
  EXPECT_EQ(model.series[0].channel, 0);
  EXPECT_EQ(model.series[1].channel, 3);
  ExpectLine(model.series[1].segments.at(0), {{0, 70}, {0.131, 70}});
}

TEST(PreviewChartModelTest, AnEmptyPreviewDrawsNothing) {
  // Without steps the builder returns before adding anything, so even the digital lanes are
  // absent.
  const PreviewChartModel model = BuildPreviewChartModel(MotionPreview{});
  EXPECT_TRUE(model.series.empty());
  EXPECT_TRUE(model.poseMarks.empty());
  EXPECT_TRUE(model.timerWaits.empty());
  EXPECT_TRUE(model.digitalLanes.empty());
  EXPECT_EQ(model.totalSeconds, 0.0);
}

}  // namespace
}  // namespace kanbelogen
