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
constexpr double kPoseLabelHeight = 14.0;  ///< each of the two rows of pose labels
constexpr double kPoseLabelGap = 6.0;      ///< the least room between two labels in a row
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

/// The index range [begin, end) of the time-ordered items whose time lies in the shown stretch.
template <typename Item, typename Time>
std::pair<std::size_t, std::size_t> ShownItems(const std::vector<Item>& items,
                                               const PreviewChartLayout& layout, Time time) {
  const auto begin =
      std::lower_bound(items.begin(), items.end(), layout.firstSecond(),
                       [&](const Item& item, double seconds) { return time(item) < seconds; });
  const auto end =
      std::upper_bound(begin, items.end(), layout.lastSecond(),
                       [&](double seconds, const Item& item) { return seconds < time(item); });
  return {static_cast<std::size_t>(begin - items.begin()),
          static_cast<std::size_t>(end - items.begin())};
}

/// The part of a line that the plot shows, in pixels: its corners in the shown stretch, and
/// where it crosses the plot's edges.
struct ShownLine {
  QPolygonF line;
  qsizetype firstCorner = 0;  ///< line's points [firstCorner, endCorner) are the line's corners
  qsizetype endCorner = 0;
};

ChartPoint PointAt(const ChartPoint& from, const ChartPoint& to, double seconds) {
  if (to.seconds == from.seconds) return to;
  const double share = (seconds - from.seconds) / (to.seconds - from.seconds);
  return {seconds, from.value + (to.value - from.value) * share};
}

/// The shown part of points (in time order), each point placed by place; empty when the line
/// lies wholly outside the shown stretch.
template <typename Place>
ShownLine ShowLine(const std::vector<ChartPoint>& points, const PreviewChartLayout& layout,
                   Place place) {
  ShownLine shown;
  const auto [begin, end] =
      ShownItems(points, layout, [](const ChartPoint& point) { return point.seconds; });
  // A line may cross the shown stretch's edges, even with no corner inside it.
  const bool crossesLeftEdge = begin > 0 && begin < points.size();
  const bool crossesRightEdge = end > 0 && end < points.size();
  if (begin == end && !(crossesLeftEdge && crossesRightEdge)) return shown;
  shown.line.reserve(static_cast<qsizetype>(end - begin + 2));
  if (crossesLeftEdge) {
    shown.line << place(PointAt(points[begin - 1], points[begin], layout.firstSecond()));
  }
  shown.firstCorner = shown.line.size();
  for (std::size_t index = begin; index < end; ++index) shown.line << place(points[index]);
  shown.endCorner = shown.line.size();
  if (crossesRightEdge) {
    shown.line << place(PointAt(points[end - 1], points[end], layout.lastSecond()));
  }
  return shown;
}

/// Keeps what is drawn next inside the plot's time span, when the plot shows part of the motion.
void ClipToShownTime(QPainter& painter, const PreviewChartLayout& layout, const QRectF& column) {
  if (layout.showsWholeMotion()) return;
  painter.setClipRect(
      QRectF(layout.plot().left(), column.top(), layout.plot().width(), column.height()));
}

/// The shading of timer waits, a piece at a time. Each pixel is shaded once: thousands of
/// short waits fall onto the same pixels, and a piece that adds less than kThinnestShade to the
/// one before it joins that one, so that the fills follow the pixels, not the waits. Each
/// wait's edge goes on top of its piece.
class TimerWaitShading {
 public:
  TimerWaitShading(QPainter& painter, const PreviewChartLayout& layout)
      : painter_(painter), column_(TimeColumn(layout)) {}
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
    waits_.push_back(left);
    shadedRight_ = right;
  }

 private:
  void Flush() {
    if (waits_.empty()) return;
    painter_.fillRect(
        QRectF(pieceLeft_, column_.top(), shadedRight_ - pieceLeft_, column_.height()), kTimerFill);
    painter_.setPen(QPen(kTimerEdge, 1));
    for (const double left : waits_) {
      // Waits that follow one another stay told apart by their edges.
      if (left - lastEdge_ < 3) continue;
      painter_.drawLine(QPointF(left, column_.top()), QPointF(left, column_.bottom()));
      lastEdge_ = left;
    }
    waits_.clear();
  }

  QPainter& painter_;
  QRectF column_;
  double shadedRight_ = -1e9;
  double lastEdge_ = -1e9;
  double pieceLeft_ = 0.0;
  /// The left edges of the waits of the piece not yet shaded, from left to right.
  std::vector<double> waits_;
};

/// The index of the first wait that ends at or after the shown stretch's start.
std::vector<ChartSpan>::const_iterator FirstShownWait(const PreviewChartLayout& layout,
                                                      const std::vector<ChartSpan>& waits) {
  // Waits follow one another without overlapping, so their ends are in time order too.
  return std::lower_bound(
      waits.begin(), waits.end(), layout.firstSecond(),
      [](const ChartSpan& span, double seconds) { return span.endSeconds < seconds; });
}

void PaintTimerWaits(QPainter& painter, const PreviewChartLayout& layout,
                     const PreviewChartModel& model) {
  painter.save();
  ClipToShownTime(painter, layout, TimeColumn(layout));
  {
    TimerWaitShading shading(painter, layout);
    const auto& waits = model.timerWaits;
    for (auto wait = FirstShownWait(layout, waits);
         wait != waits.end() && wait->startSeconds <= layout.lastSecond(); ++wait) {
      shading.Add(layout.XOf(wait->startSeconds), layout.XOf(wait->endSeconds));
    }
  }
  painter.restore();
}

QFont TimerLabelFont() {
  return ChartFont(kFontPixels - 1);
}

QString TimerLabelText() {
  return QStringLiteral("タイマー");
}

/// Writes the timer waits' labels on their shading, over the grid.
void PaintTimerLabels(QPainter& painter, const PreviewChartLayout& layout,
                      const PreviewChartModel& model) {
  painter.save();
  painter.setFont(TimerLabelFont());
  painter.setPen(kTimerText);
  for (const QRectF& box : PlaceTimerLabels(layout, model)) {
    painter.fillRect(box, kTimerFill);
    painter.drawText(box, Qt::AlignCenter, TimerLabelText());
  }
  painter.restore();
}

void PaintGrid(QPainter& painter, const PreviewChartLayout& layout) {
  painter.setPen(QPen(kGrid, 1));
  const QRectF plot = layout.plot();
  for (double value : Ticks(layout.lowValue(), layout.highValue(), layout.valueStep())) {
    painter.drawLine(QPointF(plot.left(), layout.YOf(value)),
                     QPointF(plot.right(), layout.YOf(value)));
  }
  const QRectF column = TimeColumn(layout);
  for (double second : Ticks(layout.firstSecond(), layout.lastSecond(), layout.secondStep())) {
    painter.drawLine(QPointF(layout.XOf(second), column.top()),
                     QPointF(layout.XOf(second), column.bottom()));
  }
}

QFont PoseLabelFont() {
  return ChartFont(kFontPixels - 2);
}

/// Marks every shown pose's frame with a dashed line (one every few pixels where poses crowd)
/// and writes the poses' labels above the plot.
void PaintPoseMarks(QPainter& painter, const PreviewChartLayout& layout,
                    const PreviewChartModel& model) {
  const QRectF column = TimeColumn(layout);
  const auto [begin, end] =
      ShownItems(model.poseMarks, layout, [](const PoseMark& mark) { return mark.seconds; });
  painter.setPen(QPen(kPoseMark, 1, Qt::DashLine));
  double lastLine = -1e9;
  for (std::size_t index = begin; index < end; ++index) {
    const double x = layout.XOf(model.poseMarks[index].seconds);
    if (x - lastLine < 3) continue;
    painter.drawLine(QPointF(x, column.top()), QPointF(x, column.bottom()));
    lastLine = x;
  }
  painter.setFont(PoseLabelFont());
  painter.setPen(kPoseMark);
  for (const PoseLabel& label : PlacePoseLabels(layout, model)) {
    painter.drawText(label.box, Qt::AlignCenter, label.text);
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
  for (double second : Ticks(layout.firstSecond(), layout.lastSecond(), layout.secondStep())) {
    painter.drawText(QRectF(layout.XOf(second) - 30, column.bottom() + 3, 60, 16),
                     Qt::AlignHCenter | Qt::AlignTop, TickText(second, layout.secondStep()));
  }
  painter.setFont(ChartFont(kFontPixels));
  painter.drawText(QRectF(column.left(), column.bottom() + 20, column.width(), 18), Qt::AlignCenter,
                   QStringLiteral("時間（秒）"));
}

/// Draws the shown part of one channel's line. Its segments whose corners stand apart are
/// stroked, with a dot on each corner where there is room for one; the dense ones are drawn
/// together as what they cover, so that a line broken into thousands of short segments costs no
/// more than one.
void PaintChannelLine(QPainter& painter, const PreviewChartLayout& layout,
                      const ChannelSeries& series) {
  const QColor color = ChannelColor(series.channel);
  const QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  ColumnCover dense(layout.plot().left() - 3, layout.plot().right() + 3);
  bool anyDense = false;
  const auto place = [&layout](const ChartPoint& point) {
    return QPointF(layout.XOf(point.seconds), layout.YOf(point.value));
  };
  for (const auto& segment : series.segments) {
    const ShownLine shown = ShowLine(segment, layout, place);
    const QPolygonF& line = shown.line;
    if (line.isEmpty()) continue;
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
    for (qsizetype corner = shown.firstCorner; corner < shown.endCorner; ++corner) {
      painter.drawEllipse(line[corner], 2.5, 2.5);
    }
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
    const QPolygonF corners =
        ShowLine(digital.corners, layout, [&](const ChartPoint& corner) {
          return QPointF(layout.XOf(corner.seconds), corner.value != 0.0 ? high : low);
        }).line;
    if (corners.isEmpty()) continue;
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
                                       bool hasTitle, bool withLegend,
                                       std::optional<ChartSpan> shown)
    : area_(area), laneCount_(static_cast<int>(model.digitalLanes.size())) {
  const double left = area.left() + kPadding + kValueAxisWidth;
  const double right = area.right() - kPadding - kRightPadding;
  const double width = std::max(right - left, 10.0);
  const int legendRows = withLegend ? LegendRows(static_cast<int>(model.series.size()), width) : 0;
  const double legendHeight = legendRows > 0 ? legendRows * kLegendRowHeight + 6 : 0.0;
  const double lanesHeight = laneCount_ > 0 ? kLaneGap + laneCount_ * kLaneHeight : 0.0;
  const double top = area.top() + kPadding + (hasTitle ? kTitleHeight : 0.0) + 2 * kPoseLabelHeight;
  const double bottom = area.bottom() - kPadding - legendHeight - kTimeAxisHeight - lanesHeight;
  plot_ = QRectF(left, top, width, std::max(bottom - top, 20.0));
  if (laneCount_ > 0) {
    lanes_ = QRectF(left, plot_.bottom() + kLaneGap, width, laneCount_ * kLaneHeight);
  }
  const double afterAxis = (laneCount_ > 0 ? lanes_.bottom() : plot_.bottom()) + kTimeAxisHeight;
  if (legendRows > 0) legend_ = QRectF(left, afterAxis, width, legendRows * kLegendRowHeight);

  lastSecond_ = model.totalSeconds > 0.0 ? model.totalSeconds : 1.0;
  if (shown && shown->endSeconds > shown->startSeconds &&
      (shown->startSeconds > 0.0 || shown->endSeconds < lastSecond_)) {
    firstSecond_ = shown->startSeconds;
    lastSecond_ = shown->endSeconds;
    wholeMotion_ = false;
  }
  secondStep_ = NiceStep(lastSecond_ - firstSecond_, std::max(2, static_cast<int>(width / 90)));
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

QRectF PreviewChartLayout::poseLabelRow(int row) const {
  return QRectF(area_.left(), plot_.top() - (row + 1) * kPoseLabelHeight, area_.width(),
                kPoseLabelHeight);
}

double PreviewChartLayout::XOf(double seconds) const {
  return plot_.left() + (seconds - firstSecond_) / (lastSecond_ - firstSecond_) * plot_.width();
}

double PreviewChartLayout::YOf(double value) const {
  return plot_.bottom() - (value - lowValue_) / (highValue_ - lowValue_) * plot_.height();
}

double PreviewChartLayout::SecondsAt(double x) const {
  return firstSecond_ + (x - plot_.left()) / plot_.width() * (lastSecond_ - firstSecond_);
}

std::vector<PoseLabel> PlacePoseLabels(const PreviewChartLayout& layout,
                                       const PreviewChartModel& model) {
  const QFontMetricsF metrics(PoseLabelFont());
  // No label is narrower than one digit, so none starts right of where a one-digit label would:
  // poses whose one-digit label would overlap both rows are passed over without measuring their
  // labels, and thousands of crowded poses cost little.
  const double narrowest = metrics.horizontalAdvance(QStringLiteral("0"));
  // Labels stay clear of the value axis on the left and inside the area on the right; a label
  // of a pose at either edge is moved inwards.
  const double left = layout.plot().left() - 2;
  const double right = layout.area().right() - 2;
  std::array<double, 2> taken{left - kPoseLabelGap, left - kPoseLabelGap};
  std::vector<PoseLabel> labels;
  const auto [begin, end] =
      ShownItems(model.poseMarks, layout, [](const PoseMark& mark) { return mark.seconds; });
  for (std::size_t index = begin; index < end; ++index) {
    const PoseMark& mark = model.poseMarks[index];
    const double x = layout.XOf(mark.seconds);
    if (std::max(x - narrowest / 2, left) < std::min(taken[0], taken[1]) + kPoseLabelGap) {
      continue;
    }
    for (const QString& text :
         {QStringLiteral("ポーズ%1").arg(mark.poseNumber), QString::number(mark.poseNumber)}) {
      const double width = metrics.horizontalAdvance(text);
      const double from = std::clamp(x - width / 2, left, right - width);
      const auto row = std::find_if(taken.begin(), taken.end(),
                                    [&](double end) { return from >= end + kPoseLabelGap; });
      if (row == taken.end()) continue;
      const QRectF rowBox = layout.poseLabelRow(static_cast<int>(row - taken.begin()));
      labels.push_back({mark.poseNumber, text, QRectF(from, rowBox.top(), width, rowBox.height())});
      *row = from + width;
      break;
    }
  }
  return labels;
}

std::vector<QRectF> PlaceTimerLabels(const PreviewChartLayout& layout,
                                     const PreviewChartModel& model) {
  const QFontMetricsF metrics(TimerLabelFont());
  const double width = metrics.horizontalAdvance(TimerLabelText()) + 4;
  const double top = TimeColumn(layout).top() + 2;
  const QRectF plot = layout.plot();
  std::vector<QRectF> boxes;
  const auto& waits = model.timerWaits;
  for (auto wait = FirstShownWait(layout, waits);
       wait != waits.end() && wait->startSeconds <= layout.lastSecond(); ++wait) {
    // The part of the wait the plot shows, a little inside its edges.
    const double left = std::max(layout.XOf(wait->startSeconds), plot.left()) + 1;
    const double right = std::min(layout.XOf(wait->endSeconds), plot.right()) - 1;
    if (right - left < width + 2) continue;
    boxes.emplace_back((left + right - width) / 2, top, width, kFontPixels + 4);
  }
  return boxes;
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
  PaintTimerLabels(painter, layout, model);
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
