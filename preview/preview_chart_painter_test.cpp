/*
 * Checks the motion chart's drawing by building short and very long motions by hand and looking at
 * what comes out of them. A test turns a MotionPreview into a model with BuildPreviewChartModel;
 * all but the SVG test then build a layout from it and compare label boxes, time mapping or
 * painted pixels with that same layout, so expected positions follow the fonts and margins instead
 * of being fixed numbers. The SVG test goes through RenderPreviewSvg and compares document sizes.
 * The tests share no state, but placing labels and painting text need a running QGuiApplication.
 */
#include "preview/preview_chart_painter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>

#include "preview/preview_chart_export.h"
#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

using Kind = PlaybackStep::Kind;

/// What a long motion does after each pose.
struct LongMotionKind {
  const char* name;
  /// Channel values of pose number pose.
  std::function<std::array<double, kChannelCount>(int pose)> values;
  // Adds a timer step of 1 ms after each pose, so the next pose starts 21 ms after the last one
  // instead of 20.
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
      // Output 0 gets the pose number's parity (0, 1, 0, 1 and so on), so its state differs from
      // one digital step to the next and the lane's line has an edge at each of them.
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
    // Values run from 60 to 149 and so are never 0. Pose 10 on channel 4 gives 70 + 52 = 122,
    // which is 32 modulo 90, so the value is 92. As 7 and 90 share no factor, a channel repeats
    // only after 90 poses.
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
    // Eight times as many poses may add less than a quarter to the document. A writer that put out
    // every point would grow it almost eightfold and fail here.
    EXPECT_LT(more.size(), fewer.size() * 5 / 4)
        << kind.name << ": " << fewer.size() << " bytes for 4,000 poses, " << more.size()
        << " for 32,000";
  }
}

/// poses poses: every period ms a pose of 20 ms and, when pairs, a second pose 60 ms after it,
/// the rest of the period a timer wait. Channel 4 swings between 60 and 120.
MotionPreview PeriodicMotion(int poses, int64_t periodMs, bool pairs) {
  MotionPreview preview;
  int64_t start = 0;
  for (int pose = 0; pose < poses; ++pose) {
    const bool second = pairs && pose % 2 == 1;
    // In pairs, the even pose opens the period and the odd one follows 60 ms later. No step covers
    // the 40 ms between the first pose's end and the second's start.
    const int64_t at = second ? start + 60 : start;
    preview.steps.push_back(Step(Kind::kPose, pose, at, 20));
    std::array<double, kChannelCount> values{};
    values[4] = pose % 2 == 0 ? 60.0 : 120.0;
    preview.poseValues.push_back(values);
    if (pairs && !second) continue;
    // The wait fills the period exactly. With a period of 600 ms and pairs, the second pose ends
    // at 80 ms and the wait lasts 600 - 60 - 20 = 520 ms; with 300 ms and single poses it lasts
    // 280 ms. With pairs, poses must be even, since start moves on only after the second pose of a
    // pair.
    preview.steps.push_back(Step(Kind::kTimer, 0, at + 20, periodMs - (at - start) - 20));
    start += periodMs;
  }
  preview.totalMs = start;
  return preview;
}

TEST(PoseLabelsTest, NeverOverlapAndNameEveryPoseInFullWhereThereIsRoom) {
  const struct {
    const char* name;
    MotionPreview preview;
    QSizeF size;
    std::optional<ChartSpan> shown;
    // When false, the case still checks overlap and bounds but makes no claim about which poses
    // are labelled. 2,500 poses on a chart 800 pixels wide leave less than a pixel for each.
    bool everyPoseInFull;
  } cases[] = {
      {"the wave motion", WavePreview(), {800, 500}, std::nullopt, true},
      {"poses in pairs 60 ms apart", PeriodicMotion(12, 600, true), {800, 500}, std::nullopt, true},
      {"2,500 poses, whole", PeriodicMotion(2500, 300, false), {800, 500}, std::nullopt, false},
      {"2,500 poses in pairs, whole",
       PeriodicMotion(2500, 600, true),
       {800, 500},
       std::nullopt,
       false},
      {"2,500 poses, six seconds of them",
       PeriodicMotion(2500, 300, false),
       {800, 500},
       ChartSpan{300.15, 306.15},
       true},
      {"2,500 poses in pairs, four seconds of them",
       PeriodicMotion(2500, 600, true),
       {800, 500},
       ChartSpan{300.3, 304.3},
       true},
      {"a narrow window", PeriodicMotion(40, 300, false), {360, 260}, std::nullopt, false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const PreviewChartModel model = BuildPreviewChartModel(testCase.preview);
    const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), testCase.size), true, false,
                                    testCase.shown);
    const std::vector<PoseLabel> labels = PlacePoseLabels(layout, model);
    // Without this, a layout that placed no labels would pass the loops below unchecked.
    ASSERT_FALSE(labels.empty());
    for (std::size_t index = 0; index < labels.size(); ++index) {
      const PoseLabel& label = labels[index];
      EXPECT_GE(label.box.left(), layout.plot().left() - 2) << label.poseNumber;
      EXPECT_LE(label.box.right(), layout.area().right()) << label.poseNumber;
      EXPECT_LE(label.box.bottom(), layout.plot().top()) << label.poseNumber;
      // Starting at index + 1 compares each pair once and never a label with itself. Boxes that
      // merely touch do not count as intersecting.
      for (std::size_t other = index + 1; other < labels.size(); ++other) {
        EXPECT_FALSE(label.box.intersects(labels[other].box))
            << label.poseNumber << " and " << labels[other].poseNumber;
      }
    }
    if (!testCase.everyPoseInFull) continue;
    std::vector<int> shown;
    for (const PoseMark& mark : model.poseMarks) {
      if (mark.seconds >= layout.firstSecond() && mark.seconds <= layout.lastSecond()) {
        shown.push_back(mark.poseNumber);
      }
    }
    // Has to stop the test on a mismatch, because the loop below indexes both vectors with the
    // same index. Comparing entry by entry also checks the order, left to right as the marks run
    // in time.
    ASSERT_EQ(labels.size(), shown.size());
    for (std::size_t index = 0; index < labels.size(); ++index) {
      EXPECT_EQ(labels[index].poseNumber, shown[index]);
      EXPECT_EQ(labels[index].text, QStringLiteral("ポーズ%1").arg(shown[index]));
    }
  }
}

TEST(PreviewChartLayoutTest, AZoomedPlotSpansTheShownTime) {
  const PreviewChartModel model = BuildPreviewChartModel(WavePreview());
  const PreviewChartLayout layout(model, QRectF(0, 0, 800, 500), true, false, ChartSpan{0.5, 0.9});
  EXPECT_FALSE(layout.showsWholeMotion());
  // The ends of the shown stretch must fall exactly on the plot's edges, and SecondsAt must undo
  // XOf, or hover and drawing would disagree about the time under the mouse.
  EXPECT_DOUBLE_EQ(layout.XOf(0.5), layout.plot().left());
  EXPECT_DOUBLE_EQ(layout.XOf(0.9), layout.plot().right());
  EXPECT_DOUBLE_EQ(layout.SecondsAt(layout.XOf(0.77)), 0.77);
  // A stretch that holds the whole motion is the whole motion.
  EXPECT_TRUE(PreviewChartLayout(model, QRectF(0, 0, 800, 500), true, false,
                                 ChartSpan{0.0, model.totalSeconds})
                  .showsWholeMotion());
}

TEST(PreviewChartPainterTest, AZoomedChartDrawsOnlyTheShownTimeInsideThePlot) {
  const PreviewChartModel model = BuildPreviewChartModel(WavePreview());
  QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
  const ChartSpan shown{0.5, 0.9};  // the wait runs to 0.762 s, pose 1 starts there
  const PreviewChartLayout layout(model, QRectF(image.rect()), true, false, shown);
  // A bitset starts with every bit clear, so without set() no channel line would be drawn.
  ChannelVisibility visible;
  visible.set();
  QPainter painter(&image);
  PaintPreviewChart(painter, layout, model, QStringLiteral("wave"), visible);
  painter.end();
  // A tenth of the way down the plot. The colour is compared exactly, so the sampled point has to
  // miss the wait's label, the grid lines and the channel lines.
  const double inWait = layout.plot().top() + layout.plot().height() * 0.1;
  EXPECT_EQ(image.pixelColor(QPointF(layout.XOf(0.625), inWait).toPoint()), TimerWaitColor());
  // Channel 2 starts at pose 1 (0.762 s) at 140 degrees.
  EXPECT_TRUE(
      HasColorNear(image.copy(QRectF(layout.XOf(0.8) - 2, layout.YOf(140) - 2, 5, 5).toRect()),
                   ChannelColor(2), 10));
  // Nothing of the wait spills over the plot's left edge into the value axis.
  for (double x : {layout.plot().left() - 4, layout.plot().left() - 30}) {
    EXPECT_NE(image.pixelColor(QPointF(x, inWait).toPoint()), TimerWaitColor()) << x;
  }
}

/// The pixels of box in image that are bluer than the timer shading: the label's text and its
/// blends with the shading are less blue, and the grid's grey, or white, is bluer.
int PixelsBluerThanTheShading(const QImage& image, const QRectF& box) {
  int bluer = 0;
  // toAlignedRect rounds outwards to whole pixels, so the box may reach past the image; the
  // intersection keeps pixelColor within it. QRect's bottom() and right() name the last pixel
  // inside, hence the <= in the loops.
  const QRect pixels = box.toAlignedRect().intersected(image.rect());
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
      // The comparison adds 0 or 1. The margin of 6 lets small rounding differences in the shading
      // pass without being counted.
      bluer += image.pixelColor(x, y).blue() > TimerWaitColor().blue() + 6;
    }
  }
  return bluer;
}

TEST(TimerLabelsTest, StandWholeInsideTheShownPartOfTheirWaitWithNoGridLineThroughThem) {
  // A wait from 0.3 s to 1.7 s: the time grid has lines at 0.5, 1.0 and 1.5 s inside it.
  MotionPreview longWait;
  longWait.steps = {Step(Kind::kPose, 0, 0, 300), Step(Kind::kTimer, 0, 300, 1400),
                    Step(Kind::kPose, 1, 1700, 300)};
  std::array<double, kChannelCount> low{};
  low[0] = 60;
  std::array<double, kChannelCount> high{};
  high[0] = 120;
  longWait.poseValues = {low, high};
  longWait.totalMs = 2000;
  const struct {
    const char* name;
    std::optional<ChartSpan> shown;
    // How many labels are expected. In the last case 0.01 s of a 0.31 s stretch shows, which is
    // under 26 pixels even if the plot were the full 800 wide, too little for the whole label.
    std::size_t labels;
  } cases[] = {
      {"the whole motion", std::nullopt, 1},
      {"zoomed so that the plot's right edge cuts the wait", ChartSpan{0.0, 0.9}, 1},
      {"zoomed so that the plot's left edge cuts the wait", ChartSpan{1.2, 2.0}, 1},
      {"zoomed so that only a sliver of the wait shows", ChartSpan{1.69, 2.0}, 0},
  };
  const PreviewChartModel model = BuildPreviewChartModel(longWait);
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    const PreviewChartLayout layout(model, QRectF(image.rect()), true, false, testCase.shown);
    const std::vector<QRectF> labels = PlaceTimerLabels(layout, model);
    ASSERT_EQ(labels.size(), testCase.labels);
    ChannelVisibility visible;
    visible.set();
    QPainter painter(&image);
    PaintPreviewChart(painter, layout, model, QStringLiteral("wait"), visible);
    painter.end();
    for (const QRectF& box : labels) {
      // The label must stay inside the visible part of the wait, not just the wait. Zoomed to 0.0
      // to 0.9 s, that part runs from 0.3 s to the plot's right edge.
      EXPECT_GE(box.left(), std::max(layout.plot().left(), layout.XOf(0.3)));
      EXPECT_LE(box.right(), std::min(layout.plot().right(), layout.XOf(1.7)));
      // The label has four characters, so three widths of one of them is a lower bound that allows
      // for differences between fonts but catches a shortened box.
      EXPECT_GE(box.width(), QFontMetricsF(QFont()).horizontalAdvance(QStringLiteral("タ")) * 3)
          << "cut short";
      EXPECT_EQ(PixelsBluerThanTheShading(image, box), 0) << "a line runs through the label";
      // Guards the check above, which a shaded box without text would pass too.
      EXPECT_TRUE(HasColorNear(image.copy(box.toAlignedRect()), QColor(191, 108, 0), 40))
          << "no text in the box";
    }
  }
}

}  // namespace
}  // namespace kanbelogen
