#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <bitset>
#include <optional>
#include <vector>

#include "preview/preview_chart_model.h"

namespace kanbelogen {

/// Which channels the chart draws, by channel number.
using ChannelVisibility = std::bitset<kChannelCount>;

/// Where the parts of the chart lie inside the rectangle it is drawn into, and how times and
/// values map to pixels there. The window's hover lookup, its zoom and anything drawn over the
/// chart use the same layout as the drawing.
class PreviewChartLayout {
 public:
  /// Lays the chart of model out in area, its plot showing the stretch of time shown (the whole
  /// motion when not given); withLegend reserves rows for a legend of the model's series at the
  /// bottom.
  PreviewChartLayout(const PreviewChartModel& model, const QRectF& area, bool hasTitle,
                     bool withLegend, std::optional<ChartSpan> shown = std::nullopt);

  QRectF area() const { return area_; }
  QRectF plot() const { return plot_; }  ///< the channel lines' rectangle
  /// The rectangle of digital lane number lane (0 to 3); empty without lanes.
  QRectF lane(int lane) const;
  QRectF lanes() const { return lanes_; }  ///< all lanes together
  QRectF legend() const { return legend_; }
  /// The rows above the plot that hold the poses' labels, the nearer one first.
  QRectF poseLabelRow(int row) const;

  /// The x of a time (seconds from the first frame); times outside the shown stretch lie beyond
  /// the plot's edges.
  double XOf(double seconds) const;
  double YOf(double value) const;
  /// The time at x.
  double SecondsAt(double x) const;

  /// The stretch of time the plot shows, from its left edge to its right edge.
  double firstSecond() const { return firstSecond_; }
  double lastSecond() const { return lastSecond_; }
  /// True when the plot shows the whole motion.
  bool showsWholeMotion() const { return wholeMotion_; }
  double lowValue() const { return lowValue_; }
  double highValue() const { return highValue_; }
  double secondStep() const { return secondStep_; }  ///< distance of the time ticks
  double valueStep() const { return valueStep_; }    ///< distance of the value ticks

 private:
  QRectF area_;
  QRectF plot_;
  QRectF lanes_;
  QRectF legend_;
  int laneCount_ = 0;
  double firstSecond_ = 0.0;
  double lastSecond_ = 1.0;
  bool wholeMotion_ = true;
  double lowValue_ = 0.0;
  double highValue_ = 10.0;
  double secondStep_ = 0.1;
  double valueStep_ = 1.0;
};

/// A pose's label above the plot.
struct PoseLabel {
  int poseNumber = 0;
  QString text;  ///< "ポーズ3", or "3" where the full label has no room
  QRectF box;    ///< where it is written, centred over the pose's frame
};

/// The labels of the poses the layout shows, from left to right. Each goes into the nearer of
/// the two label rows that has room for "ポーズN", else for "N"; a pose for which neither row
/// has room gets no label. No two labels overlap; each lies between the plot's left edge and
/// the area's right edge, centred over its pose's frame unless that is too near one of them.
/// Needs a QGuiApplication (for the font).
std::vector<PoseLabel> PlacePoseLabels(const PreviewChartLayout& layout,
                                       const PreviewChartModel& model);

/// Where the labels "タイマー" of the timer waits the layout shows are written: one box at the
/// top of each wait, centred in the part of it that the plot shows, where that part has room for
/// the whole label; waits too narrow for it have none. Needs a QGuiApplication (for the font).
std::vector<QRectF> PlaceTimerLabels(const PreviewChartLayout& layout,
                                     const PreviewChartModel& model);

/// The colour of a channel's line; the 20 channels have 20 distinct colours.
QColor ChannelColor(int channel);

/// The colour that shades timer waits.
QColor TimerWaitColor();

/// The legend text of a channel ("チャンネル3").
QString ChannelLabel(int channel);

/// Draws the whole chart into the layout's area: background, title, timer waits shaded with
/// their labels over the time grid, pose boundaries, axes with time in seconds and position, the
/// visible channels' lines, the digital outputs' step lines under the plot and, when the layout has
/// room for it, the legend.
void PaintPreviewChart(QPainter& painter, const PreviewChartLayout& layout,
                       const PreviewChartModel& model, const QString& title,
                       const ChannelVisibility& visible);

}  // namespace kanbelogen
