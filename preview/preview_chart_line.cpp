#include "preview/preview_chart_line.h"

#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kanbelogen {
namespace {

/// The fewest pixels a stroked line spans per corner.
constexpr double kDenseSpacing = 1.0;
/// The most stretches that dense lines cover apart in one pixel column.
constexpr std::size_t kMostStretches = 2;

qsizetype ColumnOf(double x) {
  return static_cast<qsizetype>(std::floor(x));
}

/// The height of the line from from to to where it crosses x.
double YAt(const QPointF& from, const QPointF& to, double x) {
  if (to.x() == from.x()) return to.y();
  const double share = std::clamp((x - from.x()) / (to.x() - from.x()), 0.0, 1.0);
  return from.y() + (to.y() - from.y()) * share;
}

bool OnPixels(QPainter& painter) {
  return painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
}

}  // namespace

double SpannedPixels(const QPolygonF& line) {
  return line.isEmpty() ? 0.0 : line.back().x() - line.front().x();
}

bool IsDenseLine(const QPolygonF& line) {
  return static_cast<double>(line.size()) * kDenseSpacing > SpannedPixels(line);
}

void StrokeChartLine(QPainter& painter, const QPolygonF& line, const QPen& pen) {
  if (!OnPixels(painter)) {
    painter.setPen(pen);
    painter.drawPolyline(line);
    return;
  }
  QPen hairline(pen.color(), 1);
  hairline.setCosmetic(true);
  painter.setPen(hairline);
  for (const QPointF offset : {QPointF(0, 0), QPointF(0.7, 0), QPointF(0, 0.7)}) {
    painter.drawPolyline(line.translated(offset));
  }
}

void DrawChartLine(QPainter& painter, const QPolygonF& line, const QPen& pen) {
  if (!IsDenseLine(line)) {
    StrokeChartLine(painter, line, pen);
    return;
  }
  ColumnCover cover(line.front().x(), line.back().x());
  cover.Add(line);
  cover.Fill(painter, pen.color(), pen.widthF());
}

ColumnCover::ColumnCover(double left, double right)
    : first_(ColumnOf(left)), last_(ColumnOf(right)) {}

void ColumnCover::Add(const QPolygonF& line) {
  for (qsizetype index = 0; index < line.size(); ++index) {
    const QPointF& from = line[index];
    const qsizetype column = ColumnOf(from.x());
    Cover(column, from.y());
    if (index + 1 == line.size()) break;
    const QPointF& to = line[index + 1];
    const qsizetype next = ColumnOf(to.x());
    // Into the next column the stretch reaches the next corner, so that the columns join up.
    Cover(column, next <= column + 1 ? to.y() : YAt(from, to, static_cast<double>(column + 1)));
    for (qsizetype between = std::max(column + 1, first_); between < std::min(next, last_ + 1);
         ++between) {
      Cover(between, YAt(from, to, static_cast<double>(between)));
      Cover(between, YAt(from, to, static_cast<double>(between + 1)));
    }
  }
  Close();
}

void ColumnCover::Fill(QPainter& painter, const QColor& color, double thickness) {
  MergeStretches(thickness);
  const bool onPixels = OnPixels(painter);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.setRenderHint(QPainter::Antialiasing, !onPixels);
  const double margin = thickness / 2;
  std::size_t start = 0;
  while (start < stretches_.size()) {
    // A run of neighbouring columns with one stretch each.
    std::size_t end = start;
    while (end < stretches_.size() && IsAlone(end) &&
           (end == start || stretches_[end].column == stretches_[end - 1].column + 1)) {
      ++end;
    }
    if (end == start) end = start + 1;  // a column with several stretches: one bar each
    if (onPixels) {
      FillBars(painter, start, end, margin, color);
    } else if (end - start > 1) {
      painter.drawPolygon(Outline(start, end, margin), Qt::WindingFill);
    } else {
      const Stretch& stretch = stretches_[start];
      painter.drawRect(QRectF(static_cast<double>(stretch.column), stretch.top - margin, 1,
                              stretch.bottom - stretch.top + thickness));
    }
    start = end;
  }
  painter.restore();
}

/// Widens the open stretch to y when it lies in column, else closes it and opens one there.
void ColumnCover::Cover(qsizetype column, double y) {
  if (column < first_ || column > last_) return;
  if (open_ && open_->column == column) {
    open_->top = std::min(open_->top, y);
    open_->bottom = std::max(open_->bottom, y);
    return;
  }
  Close();
  open_ = Stretch{column, y, y};
}

void ColumnCover::Close() {
  if (open_) stretches_.push_back(*open_);
  open_.reset();
}

/// Sorts the stretches by column and joins those of a column that overlap once drawn thickness
/// pixels thick, and all of a column's when there are more than kMostStretches.
void ColumnCover::MergeStretches(double thickness) {
  std::sort(stretches_.begin(), stretches_.end(), [](const Stretch& a, const Stretch& b) {
    return a.column != b.column ? a.column < b.column : a.top < b.top;
  });
  std::vector<Stretch> merged;
  merged.reserve(stretches_.size());
  std::size_t columnStart = 0;
  for (const Stretch& stretch : stretches_) {
    if (merged.empty() || merged.back().column != stretch.column) {
      columnStart = merged.size();
    } else if (stretch.top <= merged.back().bottom + thickness) {
      merged.back().bottom = std::max(merged.back().bottom, stretch.bottom);
      continue;
    } else if (merged.size() - columnStart == kMostStretches) {
      double bottom = stretch.bottom;
      for (std::size_t index = columnStart; index < merged.size(); ++index) {
        bottom = std::max(bottom, merged[index].bottom);
      }
      merged.resize(columnStart + 1);
      merged.back().bottom = bottom;
      continue;
    }
    merged.push_back(stretch);
  }
  stretches_ = std::move(merged);
}

/// True when the stretch at index is the only one of its column.
bool ColumnCover::IsAlone(std::size_t index) const {
  const qsizetype column = stretches_[index].column;
  return (index == 0 || stretches_[index - 1].column != column) &&
         (index + 1 == stretches_.size() || stretches_[index + 1].column != column);
}

/// Fills stretches [start, end) as whole-pixel bars, neighbours of the same extent as one.
void ColumnCover::FillBars(QPainter& painter, std::size_t start, std::size_t end, double margin,
                           const QColor& color) const {
  const auto extent = [&](std::size_t index) {
    return std::pair(static_cast<int>(std::floor(stretches_[index].top - margin)),
                     static_cast<int>(std::ceil(stretches_[index].bottom + margin)));
  };
  std::size_t index = start;
  while (index < end) {
    const auto [top, bottom] = extent(index);
    std::size_t next = index + 1;
    while (next < end && stretches_[next].column == stretches_[next - 1].column + 1 &&
           extent(next) == std::pair(top, bottom)) {
      ++next;
    }
    painter.fillRect(QRect(static_cast<int>(stretches_[index].column), top,
                           static_cast<int>(next - index), bottom - top),
                     color);
    index = next;
  }
}

/// The outline of stretches [start, end), one a column in neighbouring columns: along their
/// tops from left to right, back along their bottoms, leaving out the corners inside level
/// stretches.
QPolygonF ColumnCover::Outline(std::size_t start, std::size_t end, double margin) const {
  QPolygonF outline;
  const auto add = [&outline](double x, double y) {
    const qsizetype size = outline.size();
    if (size >= 2 && outline[size - 1].y() == y && outline[size - 2].y() == y) {
      outline[size - 1].setX(x);
    } else {
      outline << QPointF(x, y);
    }
  };
  for (std::size_t index = start; index < end; ++index) {
    const auto x = static_cast<double>(stretches_[index].column);
    add(x, stretches_[index].top - margin);
    add(x + 1, stretches_[index].top - margin);
  }
  for (std::size_t index = end; index-- > start;) {
    const auto x = static_cast<double>(stretches_[index].column);
    add(x + 1, stretches_[index].bottom + margin);
    add(x, stretches_[index].bottom + margin);
  }
  return outline;
}

}  // namespace kanbelogen
