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

/// The timing chart as a widget: draws the chart into its whole area and shows a tooltip with
/// the channel, its value and the time of the line corner under the mouse.
class PreviewChartView : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewChartView(QWidget* parent = nullptr);

  /// Shows model under title, with every channel visible.
  void SetModel(PreviewChartModel model, const QString& title);
  /// Shows the text in place of a chart (nothing converted yet).
  void SetPlaceholder(const QString& text);
  void SetChannelVisible(int channel, bool visible);

  const PreviewChartModel& model() const { return model_; }
  const ChannelVisibility& visibleChannels() const { return visible_; }
  /// The tooltip the mouse at position (in widget coordinates) gets; empty when none.
  QString HoverTextAt(const QPointF& position) const;

  QSize sizeHint() const override { return {820, 520}; }
  QSize minimumSizeHint() const override { return {360, 260}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  PreviewChartLayout Layout() const;

  PreviewChartModel model_;
  QString title_;
  QString placeholder_;
  ChannelVisibility visible_;
};

}  // namespace kanbelogen
