#include "preview/preview_chart_painter.h"

#include <gtest/gtest.h>

#include <functional>

#include "preview/preview_chart_export.h"
#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

using Kind = PlaybackStep::Kind;

PreviewStep Step(Kind kind, int number, int64_t startMs, int64_t durationMs) {
  PreviewStep step;
  step.kind = kind;
  step.number = static_cast<int16_t>(number);
  step.startMs = startMs;
  step.durationMs = durationMs;
  return step;
}

/// What a long motion does after each pose.
struct LongMotionKind {
  const char* name;
  /// Channel values of pose number pose.
  std::function<std::array<double, kChannelCount>(int pose)> values;
  bool waitAfterEachPose = false;
  bool toggleOutputAfterEachPose = false;
};

/// poses poses 20 ms apart, each followed by what kind says.
MotionPreview LongMotion(const LongMotionKind& kind, int poses) {
  MotionPreview preview;
  int64_t now = 0;
  for (int pose = 0; pose < poses; ++pose) {
    preview.steps.push_back(Step(Kind::kPose, pose, now, 20));
    preview.poseValues.push_back(kind.values(pose));
    now += 20;
    if (kind.waitAfterEachPose) {
      preview.steps.push_back(Step(Kind::kTimer, 0, now, 1));
      now += 1;
    }
    if (kind.toggleOutputAfterEachPose) {
      preview.steps.push_back(Step(Kind::kDigital, pose, now, 1));
      preview.digitalStates.push_back({static_cast<int16_t>(pose % 2), 0, 0, 0});
      now += 1;
    }
  }
  preview.totalMs = now;
  return preview;
}

/// Channels 0 to 4 move at every pose.
std::array<double, kChannelCount> FiveChannelsMoving(int pose) {
  std::array<double, kChannelCount> values{};
  for (int channel = 0; channel < 5; ++channel) {
    values[static_cast<std::size_t>(channel)] = 60.0 + (pose * 7 + channel * 13) % 90;
  }
  return values;
}

/// Every other pose sets every channel to 0, as poses do without a calibration: each channel's
/// line falls into one short segment per pose.
std::array<double, kChannelCount> EveryOtherPoseAtZero(int pose) {
  if (pose % 2 == 1) return {};
  return FiveChannelsMoving(pose);
}

TEST(PreviewChartPainterTest, AnSvgOfALongMotionGrowsWithThePlotNotWithItsPoints) {
  const LongMotionKind kinds[] = {
      {"channels moving", FiveChannelsMoving},
      {"lines broken by zeros", EveryOtherPoseAtZero},
      {"a short wait after each pose", FiveChannelsMoving, true},
      {"an output switched after each pose", FiveChannelsMoving, false, true},
  };
  // Both have several poses for each pixel column of the plot.
  for (const LongMotionKind& kind : kinds) {
    const QByteArray fewer =
        RenderPreviewSvg(BuildPreviewChartModel(LongMotion(kind, 4000)), QStringLiteral("long"));
    const QByteArray more =
        RenderPreviewSvg(BuildPreviewChartModel(LongMotion(kind, 32000)), QStringLiteral("long"));
    ASSERT_FALSE(fewer.isEmpty()) << kind.name;
    EXPECT_LT(more.size(), fewer.size() * 5 / 4)
        << kind.name << ": " << fewer.size() << " bytes for 4,000 poses, " << more.size()
        << " for 32,000";
  }
}

}  // namespace
}  // namespace kanbelogen
