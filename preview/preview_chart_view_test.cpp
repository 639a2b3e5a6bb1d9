#include "preview/preview_chart_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"

namespace kanbelogen {
namespace {

// Poses at 0, 0.162 (131 + the wait of 31 ms) and 0.202 s (2 ms + 38), the motion ending at
// 0.242 s: the pose being sent is the last one whose frame went out.
TEST(PreviewChartViewPlayhead, HighlightsThePoseWhoseFrameWentOutLast) {
  const std::string script = "0+10\r\nW31\r\n0+11\r\nW38\r\n0+10\r\nW38\r\n";
  PreviewChartView chart;
  chart.SetModel(
      BuildPreviewChartModel(BuildMotionPreview(ConvertMotion(script, RobotCalibration{}))),
      QStringLiteral("playhead"));
  EXPECT_EQ(chart.PlayingPose(), std::nullopt);
  const struct {
    double seconds;
    std::optional<int> pose;
  } cases[] = {{0.0, 0}, {0.161, 0}, {0.162, 1}, {0.2, 1}, {0.202, 2}, {0.242, 2}};
  for (const auto& c : cases) {
    chart.SetPlayhead(c.seconds);
    EXPECT_EQ(chart.PlayingPose(), c.pose) << c.seconds;
  }
  chart.SetPlayhead(std::nullopt);
  EXPECT_EQ(chart.PlayingPose(), std::nullopt);
}

// While zoomed in, the shown stretch follows the playhead when it runs off the right edge.
TEST(PreviewChartViewPlayhead, KeepsThePlayheadInSight) {
  std::string script;
  for (int pose = 0; pose < 40; ++pose)
    script += "0+" + std::to_string(10 + pose % 2) + "\r\nW100\r\n";
  PreviewChartView chart;
  chart.resize(800, 400);
  chart.SetModel(
      BuildPreviewChartModel(BuildMotionPreview(ConvertMotion(script, RobotCalibration{}))),
      QStringLiteral("long"));
  chart.ShowSpan(0.0, 1.0);
  chart.SetPlayhead(0.5);
  EXPECT_DOUBLE_EQ(chart.shownSpan().startSeconds, 0.0);
  chart.SetPlayhead(2.5);
  EXPECT_LE(chart.shownSpan().startSeconds, 2.5);
  EXPECT_GE(chart.shownSpan().endSeconds, 2.5);
  EXPECT_NEAR(chart.shownSpan().endSeconds - chart.shownSpan().startSeconds, 1.0, 1e-9);
}

}  // namespace
}  // namespace kanbelogen
