#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "preview/preview_chart_model.h"
#include "preview/preview_chart_painter.h"

namespace kanbelogen {

/// What lies under the mouse: a corner of a channel's line, a timer wait or a digital lane.
struct PreviewHover {
  QString text;                ///< the tooltip, Japanese, lines separated by "\n"
  std::optional<int> channel;  ///< set when the mouse is on a channel's line
};

/// Finds what lies within a few pixels of position in the chart drawn with layout: the nearest
/// corner of a visible channel's line first, then a digital lane, then a timer wait.
std::optional<PreviewHover> FindPreviewHover(const PreviewChartLayout& layout,
                                             const PreviewChartModel& model,
                                             const ChannelVisibility& visible,
                                             const QPointF& position);

/// The shortest stretch of time the chart zooms in to, in seconds (a shorter motion is shown
/// whole).
inline constexpr double kShortestShownSeconds = 0.05;

/// The timing chart as a widget: draws the chart into its whole area and shows a tooltip with
/// the channel, its value and the time of the line corner under the mouse. Its time axis zooms
/// (Ctrl+wheel, + and -) and scrolls (dragging, the wheel, the arrow keys, Home and End); 0
/// shows the whole motion again.
class PreviewChartView : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewChartView(QWidget* parent = nullptr);

  /// Shows model under title, whole, with every channel visible.
  void SetModel(PreviewChartModel model, const QString& title);
  /// Shows the text in place of a chart (nothing converted yet).
  void SetPlaceholder(const QString& text);
  void SetChannelVisible(int channel, bool visible);

  const PreviewChartModel& model() const { return model_; }
  const ChannelVisibility& visibleChannels() const { return visible_; }
  /// The tooltip the mouse at position (in widget coordinates) gets; empty when none.
  QString HoverTextAt(const QPointF& position) const;

  /// The layout the chart is drawn with now, in widget coordinates: where each time and value
  /// lies, for anything drawn over the chart or placed beside it.
  PreviewChartLayout Layout() const;

  /// The stretch of time the chart shows, in seconds from the first frame.
  ChartSpan shownSpan() const;
  /// True when the chart shows the whole motion.
  bool showsWholeMotion() const;
  /// Shows the stretch from startSeconds to endSeconds: moved inside the motion, and at least
  /// kShortestShownSeconds long (at most the whole motion).
  void ShowSpan(double startSeconds, double endSeconds);
  void ShowWholeMotion();
  /// Makes the shown stretch factor times shorter (longer for a factor below 1), keeping the
  /// time anchorSeconds where it is on the screen.
  void Zoom(double factor, double anchorSeconds);
  /// Moves the shown stretch by seconds (later for a positive number).
  void Scroll(double seconds);

  /// Shows the playhead of a running play at seconds from the motion's start, and highlights
  /// the pose being sent (the last whose frame went out) until the next; none hides both. While
  /// zoomed in, the shown stretch follows the playhead when it runs past the right edge.
  void SetPlayhead(std::optional<double> seconds);
  /// The pose the playhead highlights, or none.
  std::optional<int> PlayingPose() const;

  /// While scrubbable, a click on the chart, or dragging the playhead (anywhere on the chart
  /// while the whole motion is shown), tells the time under the mouse (Scrubbed) instead of
  /// moving the shown stretch.
  void SetScrubbable(bool scrubbable);
  bool scrubbable() const { return scrubbable_; }

  QSize sizeHint() const override { return {820, 520}; }
  QSize minimumSizeHint() const override { return {360, 260}; }

 signals:
  /// The shown stretch of time changed.
  void ShownSpanChanged();
  /// While scrubbable: the user points at seconds from the motion's start on the chart.
  void Scrubbed(double seconds);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  double MotionSeconds() const;
  void PaintPlayhead(QPainter& painter, const PreviewChartLayout& layout) const;
  void ShowHoverAt(const QPointF& position, const QPoint& globalPosition);
  /// Tells the time at x, held to the motion.
  void ScrubAt(double x);

  PreviewChartModel model_;
  QString title_;
  QString placeholder_;
  ChannelVisibility visible_;
  /// The shown stretch; none while the whole motion is shown.
  std::optional<ChartSpan> shown_;
  /// While the chart is dragged: where the drag began and the stretch shown then.
  std::optional<std::pair<double, ChartSpan>> drag_;
  std::optional<double> playhead_;
  bool scrubbable_ = false;
  /// While the playhead is dragged.
  bool scrubbing_ = false;
  /// Where the left button went down, to tell a click from a drag.
  std::optional<double> pressX_;
};

}  // namespace kanbelogen
