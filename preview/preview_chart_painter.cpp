#include "preview/preview_chart_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "preview/preview_chart_line.h"

namespace kanbelogen {
namespace {

constexpr double kPadding = 12.0;
constexpr double kTitleHeight = 26.0;
constexpr double kPoseLabelHeight = 16.0;
constexpr double kValueAxisWidth = 64.0;
constexpr double kRightPadding = 16.0;
constexpr double kLaneGap = 14.0;
constexpr double kLaneHeight = 22.0;
constexpr double kTimeAxisHeight = 42.0;
constexpr double kLegendRowHeight = 18.0;
constexpr double kLegendEntryWidth = 96.0;
constexpr double kFontPixels = 12.0;
constexpr double kCornerSpacing = 6.0;
/// The narrowest piece of timer wait shading, in pixels, shaded apart from the piece before.
constexpr double kThinnestShade = 0.25;

const QColor kTimerFill(255, 224, 178);
const QColor kTimerEdge(240, 190, 120);
const QColor kTimerText(191, 108, 0);
const QColor kGrid(228, 228, 228);
const QColor kFrame(128, 128, 128);
const QColor kPoseMark(150, 150, 150);
const QColor kText(48, 48, 48);
const QColor kDigital(38, 70, 120);

/// A tick distance of 1, 2 or 5 times a power of ten that splits span into about count parts.
double NiceStep(double span, int count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (raw <= factor * power) return factor * power;
  }
  return 10.0 * power;
}

QString TickText(double value, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  QString text = QString::number(value, 'f', decimals);
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");
  return text;
}

QFont ChartFont(double pixels, bool bold = false) {
  QFont font;
  font.setPixelSize(static_cast<int>(pixels));
  font.setBold(bold);
  return font;
}

int LegendRows(int entries, double width) {
  if (entries == 0) return 0;
  const int perRow = std::max(1, static_cast<int>(width / kLegendEntryWidth));
  return (entries + perRow - 1) / perRow;
}

/// Every tick of [low, high] at multiples of step, guarding against rounding drift.
std::vector<double> Ticks(double low, double high, double step) {
  std::vector<double> ticks;
  const double first = std::ceil(low / step - 1e-9) * step;
  for (double tick = first; tick <= high + step * 1e-9 && ticks.size() < 200; tick += step) {
    ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
  }
  return ticks;
}

void PaintTitle(QPainter& painter, const PreviewChartLayout& layout, const QString& title) {
  if (title.isEmpty()) return;
  painter.setFont(ChartFont(kFontPixels + 3, true));
  painter.setPen(kText);
  const QRectF box(layout.area().left() + kPadding, layout.area().top() + kPadding / 2,
                   layout.area().width() - 2 * kPadding, kTitleHeight);
  painter.drawText(box, Qt::AlignCenter, title);
}

/// The full height the shading and the time grid run through: the plot and the lanes.
QRectF TimeColumn(const PreviewChartLayout& layout) {
  QRectF column = layout.plot();
  if (!layout.lanes().isEmpty()) column.setBottom(layout.lanes().bottom());
  return column;
}

/// The shading of timer waits, a piece at a time. Each pixel is shaded once: thousands of
/// short waits fall onto the same pixels, and a piece that adds less than kThinnestShade to the
/// one before it joins that one, so that the fills follow the pixels, not the waits. Each
/// wait's edge and label go on top of its piece.
class TimerWaitShading {
 public:
  TimerWaitShading(QPainter& painter, const PreviewChartLayout& layout)
      : painter_(painter),
        column_(TimeColumn(layout)),
        labelWidth_(QFontMetricsF(painter.font()).horizontalAdvance(Label())) {}
  ~TimerWaitShading() { Flush(); }
  TimerWaitShading(const TimerWaitShading&) = delete;
  TimerWaitShading& operator=(const TimerWaitShading&) = delete;

  /// Shades the wait from left to right (at least a pixel), unless pixels shaded already
  /// hold it.
  void Add(double left, double right) {
    right = std::max(right, left + 1.0);
    if (right <= shadedRight_) return;
    const double from = std::max(left, shadedRight_);
    const bool joins = !waits_.empty() && from == shadedRight_ && right - from < kThinnestShade;
    if (!joins) {
      Flush();
      pieceLeft_ = from;
    }
    waits_.push_back({left, right});
    shadedRight_ = right;
  }

 private:
  static QString Label() { return QStringLiteral("タイマー"); }

  void Flush() {
    if (waits_.empty()) return;
    painter_.fillRect(
        QRectF(pieceLeft_, column_.top(), shadedRight_ - pieceLeft_, column_.height()), kTimerFill);
    for (const auto& [left, right] : waits_) {
      // Waits that follow one another stay told apart by their edges.
      if (left - lastEdge_ >= 3) {
        painter_.setPen(QPen(kTimerEdge, 1));
        painter_.drawLine(QPointF(left, column_.top()), QPointF(left, column_.bottom()));
        lastEdge_ = left;
      }
      if (right - left < labelWidth_ + 6) continue;
      painter_.setPen(kTimerText);
      painter_.drawText(QRectF(left, column_.top() + 2, right - left, kFontPixels + 4),
                        Qt::AlignHCenter | Qt::AlignTop, Label());
    }
    waits_.clear();
  }

  QPainter& painter_;
  QRectF column_;
  double labelWidth_;
  double shadedRight_ = -1e9;
  double lastEdge_ = -1e9;
  double pieceLeft_ = 0.0;
  /// The waits of the piece not yet shaded, from left to right (at least a pixel).
  std::vector<std::pair<double, double>> waits_;
};

void PaintTimerWaits(QPainter& painter, const PreviewChartLayout& layout,
                     const PreviewChartModel& model) {
  painter.setFont(ChartFont(kFontPixels - 1));
  TimerWaitShading shading(painter, layout);
  for (const ChartSpan& wait : model.timerWaits) {
    shading.Add(layout.XOf(wait.startSeconds), layout.XOf(wait.endSeconds));
  }
}

void PaintGrid(QPainter& painter, const PreviewChartLayout& layout) {
  painter.setPen(QPen(kGrid, 1));
  const QRectF plot = layout.plot();
  for (double value : Ticks(layout.lowValue(), layout.highValue(), layout.valueStep())) {
    painter.drawLine(QPointF(plot.left(), layout.YOf(value)),
                     QPointF(plot.right(), layout.YOf(value)));
  }
  const QRectF column = TimeColumn(layout);
  for (double second : Ticks(0.0, layout.lastSecond(), layout.secondStep())) {
    painter.drawLine(QPointF(layout.XOf(second), column.top()),
                     QPointF(layout.XOf(second), column.bottom()));
  }
}

/// Marks every pose's frame with a dashed line and its number above the plot ("ポーズ3" where
/// there is room, "3" where poses crowd, nothing where even that would overlap).
void PaintPoseMarks(QPainter& painter, const PreviewChartLayout& layout,
                    const PreviewChartModel& model) {
  const QRectF column = TimeColumn(layout);
  painter.setFont(ChartFont(kFontPixels - 2));
  const QFontMetricsF metrics(painter.font());
  double lastLine = -1e9;
  double lastLabelRight = -1e9;
  for (std::size_t index = 0; index < model.poseMarks.size(); ++index) {
    const PoseMark& mark = model.poseMarks[index];
    const double x = layout.XOf(mark.seconds);
    if (x - lastLine >= 3) {
      painter.setPen(QPen(kPoseMark, 1, Qt::DashLine));
      painter.drawLine(QPointF(x, column.top()), QPointF(x, column.bottom()));
      lastLine = x;
    }
    if (x < lastLabelRight + 8) continue;  // no room for even a one-digit label
    const double next = index + 1 < model.poseMarks.size()
                            ? layout.XOf(model.poseMarks[index + 1].seconds)
                            : layout.plot().right() + 40;
    QString label = QStringLiteral("ポーズ%1").arg(mark.poseNumber);
    if (metrics.horizontalAdvance(label) + 8 > next - x) label = QString::number(mark.poseNumber);
    const double width = metrics.horizontalAdvance(label);
    if (x - width / 2 < lastLabelRight + 4) continue;
    painter.setPen(kPoseMark);
    painter.drawText(
        QRectF(x - width / 2 - 2, column.top() - kPoseLabelHeight, width + 4, kPoseLabelHeight),
        Qt::AlignCenter, label);
    lastLabelRight = x + width / 2;
  }
}

void PaintValueAxis(QPainter& painter, const PreviewChartLayout& layout) {
  const QRectF plot = layout.plot();
  painter.setFont(ChartFont(kFontPixels - 1));
  painter.setPen(kText);
  for (double value : Ticks(layout.lowValue(), layout.highValue(), layout.valueStep())) {
    painter.drawText(QRectF(plot.left() - 44, layout.YOf(value) - 8, 38, 16),
                     Qt::AlignRight | Qt::AlignVCenter, TickText(value, layout.valueStep()));
  }
  painter.save();
  painter.setFont(ChartFont(kFontPixels));
  painter.translate(layout.area().left() + kPadding + 2, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, -2, plot.height(), 18), Qt::AlignCenter,
                   QStringLiteral("位置（度）"));
  painter.restore();
}

void PaintTimeAxis(QPainter& painter, const PreviewChartLayout& layout) {
  const QRectF column = TimeColumn(layout);
  painter.setFont(ChartFont(kFontPixels - 1));
  painter.setPen(kText);
  for (double second : Ticks(0.0, layout.lastSecond(), layout.secondStep())) {
    painter.drawText(QRectF(layout.XOf(second) - 30, column.bottom() + 3, 60, 16),
                     Qt::AlignHCenter | Qt::AlignTop, TickText(second, layout.secondStep()));
  }
  painter.setFont(ChartFont(kFontPixels));
  painter.drawText(QRectF(column.left(), column.bottom() + 20, column.width(), 18), Qt::AlignCenter,
                   QStringLiteral("時間（秒）"));
}

/// Draws one channel's line. Its segments whose corners stand apart are stroked, with a dot on
/// each corner where there is room for one; the dense ones are drawn together as what they
/// cover, so that a line broken into thousands of short segments costs no more than one.
void PaintChannelLine(QPainter& painter, const PreviewChartLayout& layout,
                      const ChannelSeries& series) {
  const QColor color = ChannelColor(series.channel);
  const QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  ColumnCover dense(layout.plot().left() - 3, layout.plot().right() + 3);
  bool anyDense = false;
  for (const auto& segment : series.segments) {
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(segment.size()));
    for (const ChartPoint& point : segment) {
      line << QPointF(layout.XOf(point.seconds), layout.YOf(point.value));
    }
    if (IsDenseLine(line)) {
      dense.Add(line);
      anyDense = true;
      continue;
    }
    StrokeChartLine(painter, line, pen);
    // Corner dots only where corners stand apart; in a crowded line they would blot it out.
    if (line.size() * kCornerSpacing > SpannedPixels(line)) continue;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QPointF& corner : line) painter.drawEllipse(corner, 2.5, 2.5);
    painter.setBrush(Qt::NoBrush);
  }
  if (anyDense) dense.Fill(painter, color, pen.widthF());
}

void PaintSeries(QPainter& painter, const PreviewChartLayout& layout,
                 const PreviewChartModel& model, const ChannelVisibility& visible) {
  painter.save();
  painter.setClipRect(layout.plot().adjusted(-3, -3, 3, 3));
  for (const ChannelSeries& series : model.series) {
    if (visible.test(series.channel)) PaintChannelLine(painter, layout, series);
  }
  painter.restore();
}

void PaintLanes(QPainter& painter, const PreviewChartLayout& layout,
                const PreviewChartModel& model) {
  painter.setFont(ChartFont(kFontPixels - 1));
  for (std::size_t index = 0; index < model.digitalLanes.size(); ++index) {
    const DigitalLane& digital = model.digitalLanes[index];
    const QRectF box = layout.lane(static_cast<int>(index));
    const double low = box.bottom() - 4;
    const double high = box.top() + 4;
    painter.setPen(kText);
    painter.drawText(QRectF(box.left() - 60, box.top(), 54, box.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("出力%1").arg(digital.output));
    painter.setPen(QPen(kGrid, 1));
    painter.drawLine(QPointF(box.left(), low), QPointF(box.right(), low));
    QPolygonF corners;
    for (const ChartPoint& corner : digital.corners) {
      corners << QPointF(layout.XOf(corner.seconds), corner.value != 0.0 ? high : low);
    }
    if (corners.size() <= box.width()) {
      QPolygonF area = corners;
      area << QPointF(corners.back().x(), low) << QPointF(corners.front().x(), low);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(kDigital.red(), kDigital.green(), kDigital.blue(), 40));
      painter.drawPolygon(area);
      painter.setBrush(Qt::NoBrush);
    }
    DrawChartLine(painter, corners, QPen(kDigital, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  }
}

void PaintLegend(QPainter& painter, const PreviewChartLayout& layout,
                 const PreviewChartModel& model, const ChannelVisibility& visible) {
  const QRectF box = layout.legend();
  if (box.isEmpty()) return;
  const int perRow = std::max(1, static_cast<int>(box.width() / kLegendEntryWidth));
  painter.setFont(ChartFont(kFontPixels - 1));
  int index = 0;
  for (const ChannelSeries& series : model.series) {
    const double left = box.left() + (index % perRow) * kLegendEntryWidth;
    const double top = box.top() + (index / perRow) * kLegendRowHeight;
    const QColor color = visible.test(series.channel) ? ChannelColor(series.channel) : kGrid;
    painter.setPen(QPen(color, 3));
    painter.drawLine(QPointF(left, top + 9), QPointF(left + 18, top + 9));
    painter.setPen(visible.test(series.channel) ? kText : kFrame);
    painter.drawText(QRectF(left + 22, top, kLegendEntryWidth - 24, kLegendRowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, ChannelLabel(series.channel));
    ++index;
  }
}

}  // namespace

PreviewChartLayout::PreviewChartLayout(const PreviewChartModel& model, const QRectF& area,
                                       bool hasTitle, bool withLegend)
    : area_(area), laneCount_(static_cast<int>(model.digitalLanes.size())) {
  const double left = area.left() + kPadding + kValueAxisWidth;
  const double right = area.right() - kPadding - kRightPadding;
  const double width = std::max(right - left, 10.0);
  const int legendRows = withLegend ? LegendRows(static_cast<int>(model.series.size()), width) : 0;
  const double legendHeight = legendRows > 0 ? legendRows * kLegendRowHeight + 6 : 0.0;
  const double lanesHeight = laneCount_ > 0 ? kLaneGap + laneCount_ * kLaneHeight : 0.0;
  const double top = area.top() + kPadding + (hasTitle ? kTitleHeight : 0.0) + kPoseLabelHeight;
  const double bottom = area.bottom() - kPadding - legendHeight - kTimeAxisHeight - lanesHeight;
  plot_ = QRectF(left, top, width, std::max(bottom - top, 20.0));
  if (laneCount_ > 0) {
    lanes_ = QRectF(left, plot_.bottom() + kLaneGap, width, laneCount_ * kLaneHeight);
  }
  const double afterAxis = (laneCount_ > 0 ? lanes_.bottom() : plot_.bottom()) + kTimeAxisHeight;
  if (legendRows > 0) legend_ = QRectF(left, afterAxis, width, legendRows * kLegendRowHeight);

  lastSecond_ = model.totalSeconds > 0.0 ? model.totalSeconds : 1.0;
  secondStep_ = NiceStep(lastSecond_, std::max(2, static_cast<int>(width / 90)));
  double low = model.minValue;
  double high = model.maxValue;
  if (model.series.empty()) {
    low = 0.0;
    high = 220.0;
  }
  const double margin = std::max((high - low) * 0.08, 5.0);
  valueStep_ =
      NiceStep(high - low + 2 * margin, std::max(2, static_cast<int>(plot_.height() / 50)));
  lowValue_ = std::floor((low - margin) / valueStep_) * valueStep_;
  highValue_ = std::ceil((high + margin) / valueStep_) * valueStep_;
}

QRectF PreviewChartLayout::lane(int lane) const {
  if (lane < 0 || lane >= laneCount_) return {};
  return QRectF(lanes_.left(), lanes_.top() + lane * kLaneHeight, lanes_.width(), kLaneHeight);
}

double PreviewChartLayout::XOf(double seconds) const {
  return plot_.left() + seconds / lastSecond_ * plot_.width();
}

double PreviewChartLayout::YOf(double value) const {
  return plot_.bottom() - (value - lowValue_) / (highValue_ - lowValue_) * plot_.height();
}

double PreviewChartLayout::SecondsAt(double x) const {
  return (x - plot_.left()) / plot_.width() * lastSecond_;
}

QColor ChannelColor(int channel) {
  static const std::array<QColor, kChannelCount> kColors = {
      QColor(31, 119, 180),  QColor(214, 39, 40),  QColor(44, 160, 44),   QColor(255, 127, 14),
      QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127),
      QColor(188, 189, 34),  QColor(23, 190, 207), QColor(0, 63, 92),     QColor(160, 0, 90),
      QColor(0, 110, 60),    QColor(180, 90, 0),   QColor(90, 60, 170),   QColor(95, 50, 30),
      QColor(200, 60, 130),  QColor(60, 60, 60),   QColor(120, 130, 0),   QColor(0, 130, 150)};
  return kColors[static_cast<std::size_t>(std::clamp(channel, 0, kChannelCount - 1))];
}

QColor TimerWaitColor() {
  return kTimerFill;
}

QString ChannelLabel(int channel) {
  return QStringLiteral("チャンネル%1").arg(channel);
}

void PaintPreviewChart(QPainter& painter, const PreviewChartLayout& layout,
                       const PreviewChartModel& model, const QString& title,
                       const ChannelVisibility& visible) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(layout.area(), Qt::white);
  PaintTitle(painter, layout, title);
  PaintTimerWaits(painter, layout, model);
  PaintGrid(painter, layout);
  PaintPoseMarks(painter, layout, model);
  painter.setPen(QPen(kFrame, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(layout.plot());
  PaintValueAxis(painter, layout);
  PaintTimeAxis(painter, layout);
  PaintSeries(painter, layout, model, visible);
  PaintLanes(painter, layout, model);
  PaintLegend(painter, layout, model, visible);
  painter.restore();
}

}  // namespace kanbelogen
