#include "preview/preview_chart_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace kanbelogen {
namespace {

/// How far from a line corner (in pixels) the mouse still points at it.
constexpr double kHoverRadius = 10.0;

QString SecondsText(double seconds) {
  return QString::number(seconds, 'f', 3);
}

QString ValueText(double value) {
  return QString::number(value, 'g', 15);
}

std::optional<PreviewHover> CornerHover(const PreviewChartLayout& layout,
                                        const PreviewChartModel& model,
                                        const ChannelVisibility& visible, const QPointF& position) {
  double best = kHoverRadius * kHoverRadius;
  const ChannelSeries* bestSeries = nullptr;
  ChartPoint bestPoint;
  for (const ChannelSeries& series : model.series) {
    if (!visible.test(series.channel)) continue;
    for (const auto& segment : series.segments) {
      for (const ChartPoint& point : segment) {
        const double dx = layout.XOf(point.seconds) - position.x();
        const double dy = layout.YOf(point.value) - position.y();
        if (dx * dx + dy * dy > best) continue;
        best = dx * dx + dy * dy;
        bestSeries = &series;
        bestPoint = point;
      }
    }
  }
  if (bestSeries == nullptr) return std::nullopt;
  return PreviewHover{QStringLiteral("%1\n位置 %2 度\n時間 %3 秒")
                          .arg(ChannelLabel(bestSeries->channel), ValueText(bestPoint.value),
                               SecondsText(bestPoint.seconds)),
                      bestSeries->channel};
}

/// The state of a lane at a time: the value of the last corner at or before it.
double LaneStateAt(const DigitalLane& lane, double seconds) {
  double state = 0.0;
  for (const ChartPoint& corner : lane.corners) {
    if (corner.seconds > seconds) break;
    state = corner.value;
  }
  return state;
}

std::optional<PreviewHover> LaneHover(const PreviewChartLayout& layout,
                                      const PreviewChartModel& model, const QPointF& position) {
  for (std::size_t index = 0; index < model.digitalLanes.size(); ++index) {
    if (!layout.lane(static_cast<int>(index)).contains(position)) continue;
    const DigitalLane& lane = model.digitalLanes[index];
    const double seconds = layout.SecondsAt(position.x());
    const bool on = LaneStateAt(lane, seconds) != 0.0;
    return PreviewHover{
        QStringLiteral("出力%1 %2\n時間 %3 秒")
            .arg(lane.output)
            .arg(on ? QStringLiteral("オン") : QStringLiteral("オフ"), SecondsText(seconds)),
        std::nullopt};
  }
  return std::nullopt;
}

std::optional<PreviewHover> WaitHover(const PreviewChartLayout& layout,
                                      const PreviewChartModel& model, const QPointF& position) {
  if (!layout.plot().contains(position)) return std::nullopt;
  const double seconds = layout.SecondsAt(position.x());
  for (const ChartSpan& wait : model.timerWaits) {
    if (seconds < wait.startSeconds || seconds > wait.endSeconds) continue;
    const double ms = std::round((wait.endSeconds - wait.startSeconds) * 1000.0);
    return PreviewHover{QStringLiteral("タイマー %1 ミリ秒\n%2 〜 %3 秒")
                            .arg(QString::number(ms, 'f', 0), SecondsText(wait.startSeconds),
                                 SecondsText(wait.endSeconds)),
                        std::nullopt};
  }
  return std::nullopt;
}

}  // namespace

std::optional<PreviewHover> FindPreviewHover(const PreviewChartLayout& layout,
                                             const PreviewChartModel& model,
                                             const ChannelVisibility& visible,
                                             const QPointF& position) {
  if (auto corner = CornerHover(layout, model, visible, position)) return corner;
  if (auto lane = LaneHover(layout, model, position)) return lane;
  return WaitHover(layout, model, position);
}

PreviewChartView::PreviewChartView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chartPreview"));
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  visible_.set();
}

void PreviewChartView::SetModel(PreviewChartModel model, const QString& title) {
  model_ = std::move(model);
  title_ = title;
  placeholder_.clear();
  visible_.set();
  update();
}

void PreviewChartView::SetPlaceholder(const QString& text) {
  model_ = {};
  title_.clear();
  placeholder_ = text;
  update();
}

void PreviewChartView::SetChannelVisible(int channel, bool visible) {
  if (channel < 0 || channel >= kChannelCount) return;
  visible_.set(static_cast<std::size_t>(channel), visible);
  update();
}

QString PreviewChartView::HoverTextAt(const QPointF& position) const {
  if (!placeholder_.isEmpty()) return {};
  const auto hover = FindPreviewHover(Layout(), model_, visible_, position);
  return hover ? hover->text : QString();
}

PreviewChartLayout PreviewChartView::Layout() const {
  return PreviewChartLayout(model_, QRectF(rect()), !title_.isEmpty(), false);
}

void PreviewChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!placeholder_.isEmpty()) {
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
    return;
  }
  PaintPreviewChart(painter, Layout(), model_, title_, visible_);
}

void PreviewChartView::mouseMoveEvent(QMouseEvent* event) {
  const QString text = HoverTextAt(event->position());
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
  }
  QWidget::mouseMoveEvent(event);
}

void PreviewChartView::leaveEvent(QEvent* event) {
  QToolTip::hideText();
  QWidget::leaveEvent(event);
}

}  // namespace kanbelogen
