/*
 * Shows the chart in a widget and lets mouse, wheel and keys zoom, scroll and scrub it. shown_
 * holds the visible stretch, empty for the whole motion; zooming, scrolling, dragging and the keys
 * change it through ShowSpan, which clamps it, repaints and signals. Painting, hit testing and
 * hovering work from a layout made for the current size and stretch, so they agree on where a time
 * lies. Scrubbing emits a time and leaves the playhead alone until SetPlayhead is called. While a
 * placeholder is set, its text is painted in place of the chart.
 */
#include "preview/preview_chart_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace kanbelogen {
namespace {

/// How far from the playhead (in pixels) a press still takes it.
constexpr double kScrubReach = 6;
/// How far (in pixels) the mouse may move between press and release for a click.
constexpr double kClickSlack = 3;
/// How far from a line corner (in pixels) the mouse still points at it.
constexpr double kHoverRadius = 10.0;
/// How much one wheel notch or one + or - zooms in or out.
constexpr double kZoomStep = 1.25;
/// How far one wheel notch or one arrow key scrolls, as a share of the shown stretch.
constexpr double kScrollShare = 0.1;

QString SecondsText(double seconds) {
  return QString::number(seconds, 'f', 3);
}

// Up to 15 significant digits without trailing zeros: 140 gives "140", 90.5 gives "90.5", and
// binary rounding noise such as 0.30000000000000004 shows as "0.3".
QString ValueText(double value) {
  return QString::number(value, 'g', 15);
}

std::optional<PreviewHover> CornerHover(const PreviewChartLayout& layout,
                                        const PreviewChartModel& model,
                                        const ChannelVisibility& visible, const QPointF& position) {
  // Distances are compared squared, which needs no root. A corner 6 pixels across and 8 down is at
  // 36 + 64 = 100 and still counts; one 8 across and 8 down, at 128, does not.
  double best = kHoverRadius * kHoverRadius;
  const ChannelSeries* bestSeries = nullptr;
  ChartPoint bestPoint;
  // Only the corners within the hover radius's stretch of time can be near enough.
  const double from = layout.SecondsAt(position.x() - kHoverRadius);
  const double to = layout.SecondsAt(position.x() + kHoverRadius);
  for (const ChannelSeries& series : model.series) {
    if (!visible.test(series.channel)) continue;
    for (const auto& segment : series.segments) {
      // The binary search relies on a segment's corners being in order of time.
      auto point = std::lower_bound(
          segment.begin(), segment.end(), from,
          [](const ChartPoint& corner, double seconds) { return corner.seconds < seconds; });
      for (; point != segment.end() && point->seconds <= to; ++point) {
        const double dx = layout.XOf(point->seconds) - position.x();
        const double dy = layout.YOf(point->value) - position.y();
        // Only a greater distance is skipped, so among equally near corners the one visited last
        // wins.
        if (dx * dx + dy * dy > best) continue;
        best = dx * dx + dy * dy;
        bestSeries = &series;
        bestPoint = *point;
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
  // Finds the first corner after the time, so of several corners at the same time the last one
  // counts. With corners (0, 0), (1, 0) and (1, 1), the state is 0 at 0.9 s and 1 at exactly 1 s.
  // Before the first corner the lane reads as off.
  const auto after =
      std::upper_bound(lane.corners.begin(), lane.corners.end(), seconds,
                       [](double time, const ChartPoint& corner) { return time < corner.seconds; });
  return after == lane.corners.begin() ? 0.0 : std::prev(after)->value;
}

std::optional<PreviewHover> LaneHover(const PreviewChartLayout& layout,
                                      const PreviewChartModel& model, const QPointF& position) {
  for (std::size_t index = 0; index < model.digitalLanes.size(); ++index) {
    // The lane's place in the model picks its rectangle; the output number in the text comes from
    // the lane itself and may differ from that place.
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
  // Waits follow one another without overlapping: the first that ends at or after the time is
  // the only one that can hold it.
  const auto wait =
      std::lower_bound(model.timerWaits.begin(), model.timerWaits.end(), seconds,
                       [](const ChartSpan& span, double time) { return span.endSeconds < time; });
  // The wait found may start later than the time. With waits from 0.3 to 1.7 s and from 2 to 3 s,
  // 1.8 s finds the second one, but lies in the gap before it.
  if (wait == model.timerWaits.end() || seconds < wait->startSeconds) return std::nullopt;
  const double ms = std::round((wait->endSeconds - wait->startSeconds) * 1000.0);
  return PreviewHover{QStringLiteral("タイマー %1 ミリ秒\n%2 〜 %3 秒")
                          .arg(QString::number(ms, 'f', 0), SecondsText(wait->startSeconds),
                               SecondsText(wait->endSeconds)),
                      std::nullopt};
}

}  // namespace

std::optional<PreviewHover> FindPreviewHover(const PreviewChartLayout& layout,
                                             const PreviewChartModel& model,
                                             const ChannelVisibility& visible,
                                             const QPointF& position) {
  // Goes from the smallest target to the largest. A corner inside a shaded wait would never be
  // reported if the wait were asked first.
  if (auto corner = CornerHover(layout, model, visible, position)) return corner;
  if (auto lane = LaneHover(layout, model, position)) return lane;
  return WaitHover(layout, model, position);
}

PreviewChartView::PreviewChartView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("chartPreview"));
  // Without tracking, move events come only while a button is held, and hovering would show
  // nothing.
  setMouseTracking(true);
  // Qt then leaves the background unfilled, so both branches of paintEvent have to cover the whole
  // widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  visible_.set();
}

void PreviewChartView::SetModel(PreviewChartModel model, const QString& title) {
  model_ = std::move(model);
  title_ = title;
  placeholder_.clear();
  visible_.set();
  // The old stretch and a drag begun on it hold times of the previous motion. The playhead and the
  // scrubbable flag are kept. The signal below goes out even if the whole motion was shown before,
  // as its length may have changed.
  shown_.reset();
  drag_.reset();
  update();
  emit ShownSpanChanged();
}

void PreviewChartView::SetPlaceholder(const QString& text) {
  model_ = {};
  title_.clear();
  placeholder_ = text;
  shown_.reset();
  drag_.reset();
  update();
  emit ShownSpanChanged();
}

void PreviewChartView::SetChannelVisible(int channel, bool visible) {
  // bitset::set throws for a position out of range, so such channels are ignored here.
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
  return PreviewChartLayout(model_, QRectF(rect()), !title_.isEmpty(), false, shown_);
}

double PreviewChartView::MotionSeconds() const {
  // An empty motion counts as one second long, so that the stretch always has a length above zero.
  return model_.totalSeconds > 0.0 ? model_.totalSeconds : 1.0;
}

ChartSpan PreviewChartView::shownSpan() const {
  return shown_.value_or(ChartSpan{0.0, MotionSeconds()});
}

bool PreviewChartView::showsWholeMotion() const {
  return !shown_.has_value();
}

void PreviewChartView::ShowSpan(double startSeconds, double endSeconds) {
  const double whole = MotionSeconds();
  // The inner min keeps the lower limit from exceeding the upper one for motions shorter than
  // kShortestShownSeconds; std::clamp needs that.
  const double length =
      std::clamp(endSeconds - startSeconds, std::min(kShortestShownSeconds, whole), whole);
  // Shifts the stretch into the motion without shortening it. In a motion of 2 s, a request for
  // 1.5 to 2.5 s becomes 1 to 2 s, provided one second is not below the shortest stretch.
  const double start = std::clamp(startSeconds, 0.0, whole - length);
  // The whole motion is stored as no stretch, never as a full-length one; showsWholeMotion relies
  // on this.
  const std::optional<ChartSpan> next =
      length >= whole ? std::nullopt : std::optional(ChartSpan{start, start + length});
  const bool same = next.has_value() == shown_.has_value() &&
                    (!next || (next->startSeconds == shown_->startSeconds &&
                               next->endSeconds == shown_->endSeconds));
  // Scrolling on at either end clamps to the stretch already shown, and then neither repaints nor
  // signals.
  if (same) return;
  shown_ = next;
  update();
  emit ShownSpanChanged();
}

void PreviewChartView::ShowWholeMotion() {
  ShowSpan(0.0, MotionSeconds());
}

void PreviewChartView::Zoom(double factor, double anchorSeconds) {
  if (factor <= 0.0) return;
  const ChartSpan span = shownSpan();
  const double length = span.endSeconds - span.startSeconds;
  // A factor above 1 shortens the stretch, one below 1 lengthens it. Taking the min with length
  // keeps zooming in from lengthening a stretch that is already below the shortest.
  const double newLength = std::max(length / factor, std::min(kShortestShownSeconds, length));
  // The anchor keeps its share of the way across the plot.
  const double share = length > 0.0 ? (anchorSeconds - span.startSeconds) / length : 0.5;
  // For a stretch from 2 to 6 s, anchor 3 s and factor 2, the share is 0.25 and the new length 2
  // s, so the result is 2.5 to 4.5 s, unless a limit applies. ShowSpan may still shift the stretch
  // at the motion's ends, and then the anchor moves.
  const double start = anchorSeconds - std::clamp(share, 0.0, 1.0) * newLength;
  ShowSpan(start, start + newLength);
}

void PreviewChartView::Scroll(double seconds) {
  if (showsWholeMotion()) return;
  const ChartSpan span = shownSpan();
  ShowSpan(span.startSeconds + seconds, span.endSeconds + seconds);
}

void PreviewChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!placeholder_.isEmpty()) {
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
    return;
  }
  const PreviewChartLayout layout = Layout();
  PaintPreviewChart(painter, layout, model_, title_, visible_);
  if (playhead_) PaintPlayhead(painter, layout);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Must follow initFrom, which sets the rectangle to the widget's full one.
    focus.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void PreviewChartView::SetPlayhead(std::optional<double> seconds) {
  playhead_ = seconds;
  if (seconds && !showsWholeMotion()) {
    const ChartSpan span = shownSpan();
    if (*seconds > span.endSeconds || *seconds < span.startSeconds) {
      const double length = span.endSeconds - span.startSeconds;
      // Turns the page when the playhead leaves the stretch, putting it a tenth of the way in.
      // With 2 to 4 s shown and the playhead at 4.1 s, the new stretch is 3.9 to 5.9 s.
      ShowSpan(*seconds - length * 0.1, *seconds + length * 0.9);
    }
  }
  update();
}

std::optional<int> PreviewChartView::PlayingPose() const {
  if (!playhead_) return std::nullopt;
  std::optional<int> pose;
  for (const PoseMark& mark : model_.poseMarks) {
    // The last mark at or before the playhead wins, which needs marks in order of time. The tiny
    // allowance keeps a rounding error from naming the previous pose right at a boundary.
    if (mark.seconds > *playhead_ + 1e-9) break;
    pose = mark.poseNumber;
  }
  return pose;
}

// Needs playhead_ to be set; paintEvent checks that first.
void PreviewChartView::PaintPlayhead(QPainter& painter, const PreviewChartLayout& layout) const {
  const QRectF plot = layout.plot();
  const double bottom = layout.lanes().isEmpty() ? plot.bottom() : layout.lanes().bottom();
  painter.save();
  // XOf gives positions beyond the plot for times outside the stretch, so without the clip the
  // shading or line could run into the axis.
  painter.setClipRect(QRectF(plot.left(), plot.top(), plot.width(), bottom - plot.top()));
  if (const std::optional<int> pose = PlayingPose()) {
    // This search cannot come up empty, because PlayingPose took the number from the same marks.
    // That is why mark is used without a check.
    const auto mark = std::find_if(model_.poseMarks.begin(), model_.poseMarks.end(),
                                   [&](const PoseMark& m) { return m.poseNumber == *pose; });
    const auto next = std::next(mark);
    const double end = next != model_.poseMarks.end() ? next->seconds : model_.totalSeconds;
    const double left = layout.XOf(mark->seconds);
    // At least 2 pixels wide, so that a short pose stays visible when a long motion is shown
    // whole.
    const double right = std::max(layout.XOf(end), left + 2);
    painter.fillRect(QRectF(left, plot.top(), right - left, bottom - plot.top()),
                     QColor(255, 196, 0, 60));
    painter.setPen(QPen(QColor(230, 140, 0), 2));
    painter.drawLine(QPointF(left, plot.top()), QPointF(left, bottom));
  }
  const double x = layout.XOf(*playhead_);
  painter.setPen(QPen(QColor(210, 0, 40), 2));
  painter.drawLine(QPointF(x, plot.top()), QPointF(x, bottom));
  painter.restore();
}

void PreviewChartView::SetScrubbable(bool scrubbable) {
  scrubbable_ = scrubbable;
  // Ends a scrub in progress, so moving on with the button still down emits no more times.
  if (!scrubbable) scrubbing_ = false;
}

void PreviewChartView::ScrubAt(double x) {
  // The mouse may be over the axis or outside the widget during a scrub; such positions give the
  // motion's first or last moment.
  const double seconds = std::clamp(Layout().SecondsAt(x), 0.0, model_.totalSeconds);
  emit Scrubbed(seconds);
}

void PreviewChartView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const bool left = event->button() == Qt::LeftButton && placeholder_.isEmpty();
  if (left) pressX_ = event->position().x();
  const double x = event->position().x();
  const bool onPlayhead = playhead_ && std::abs(Layout().XOf(*playhead_) - x) <= kScrubReach;
  // With the whole motion shown there is nothing to scroll, so a press anywhere scrubs. When
  // zoomed, it must be within reach of the playhead, and elsewhere it starts a drag.
  if (left && scrubbable_ && (showsWholeMotion() || onPlayhead)) {
    scrubbing_ = true;
    setCursor(Qt::SizeHorCursor);
    QToolTip::hideText();
    ScrubAt(x);
  } else if (left && !showsWholeMotion()) {
    // Keeps the stretch as it was at the press. Moves are measured from there, so rounding and
    // clamping do not add up along the way.
    drag_ = std::pair(x, shownSpan());
    setCursor(Qt::ClosedHandCursor);
    QToolTip::hideText();
  }
  QWidget::mousePressEvent(event);
}

void PreviewChartView::mouseMoveEvent(QMouseEvent* event) {
  if (scrubbing_) {
    ScrubAt(event->position().x());
  } else if (drag_) {
    const auto& [startX, startSpan] = *drag_;
    const double secondsPerPixel =
        (startSpan.endSeconds - startSpan.startSeconds) / Layout().plot().width();
    // The content follows the mouse, so moving right shows earlier times. With 4 s over 800
    // pixels, 100 pixels to the right move the stretch back by 0.5 s.
    const double moved = (startX - event->position().x()) * secondsPerPixel;
    ShowSpan(startSpan.startSeconds + moved, startSpan.endSeconds + moved);
  } else {
    ShowHoverAt(event->position(), event->globalPosition().toPoint());
  }
  QWidget::mouseMoveEvent(event);
}

void PreviewChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // A click that did not move the stretch chooses its point.
    const bool click = pressX_ && std::abs(event->position().x() - *pressX_) < kClickSlack;
    // On a zoomed plot the press has started a drag, so the time is chosen only now. A scrub has
    // already sent its time at the press.
    if (!scrubbing_ && drag_ && click && scrubbable_) ScrubAt(event->position().x());
    scrubbing_ = false;
    drag_.reset();
    pressX_.reset();
    unsetCursor();
  }
  QWidget::mouseReleaseEvent(event);
}

void PreviewChartView::wheelEvent(QWheelEvent* event) {
  if (!placeholder_.isEmpty()) return QWidget::wheelEvent(event);
  const QPoint delta = event->angleDelta();
  // A notch of a common wheel is 120; touchpads send smaller steps.
  const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
  if (notches == 0.0) return QWidget::wheelEvent(event);
  const PreviewChartLayout layout = Layout();
  if (event->modifiers() & Qt::ControlModifier) {
    // Over the axis or margin, the zoom is anchored at the plot's nearer edge.
    const double anchorX =
        std::clamp(event->position().x(), layout.plot().left(), layout.plot().right());
    // As a power, partial notches multiply up to the same zoom as a full one: two halves give
    // 1.25, two full notches 1.5625, and one notch back 0.8.
    Zoom(std::pow(kZoomStep, notches), layout.SecondsAt(anchorX));
  } else {
    const ChartSpan span = shownSpan();
    // Turning the wheel up goes to earlier times; one notch on a 4 s stretch moves it by 0.4 s.
    Scroll(-notches * kScrollShare * (span.endSeconds - span.startSeconds));
  }
  event->accept();
}

void PreviewChartView::keyPressEvent(QKeyEvent* event) {
  if (!placeholder_.isEmpty()) return QWidget::keyPressEvent(event);
  const ChartSpan span = shownSpan();
  const double length = span.endSeconds - span.startSeconds;
  const double middle = (span.startSeconds + span.endSeconds) / 2;
  switch (event->key()) {
    case Qt::Key_0:
      ShowWholeMotion();
      break;
    case Qt::Key_Plus:
    // On many keyboards + is the shifted = key, so this zooms in without Shift.
    case Qt::Key_Equal:
      Zoom(kZoomStep, middle);
      break;
    case Qt::Key_Minus:
      // The inverse of the + step, so + and then - restore the length unless a limit was met.
      Zoom(1 / kZoomStep, middle);
      break;
    case Qt::Key_Left:
      Scroll(-kScrollShare * length);
      break;
    case Qt::Key_Right:
      Scroll(kScrollShare * length);
      break;
    case Qt::Key_Home:
      // Home and End keep the zoom and move only the place.
      ShowSpan(0.0, length);
      break;
    case Qt::Key_End:
      ShowSpan(MotionSeconds() - length, MotionSeconds());
      break;
    default:
      QWidget::keyPressEvent(event);
      // Returns before accept(), leaving other keys to the base class's handling.
      return;
  }
  event->accept();
}

void PreviewChartView::ShowHoverAt(const QPointF& position, const QPoint& globalPosition) {
  const QString text = HoverTextAt(position);
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(globalPosition, text, this);
  }
}

void PreviewChartView::leaveEvent(QEvent* event) {
  QToolTip::hideText();
  QWidget::leaveEvent(event);
}

}  // namespace kanbelogen
