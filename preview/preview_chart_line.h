#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <optional>
#include <vector>

namespace kanbelogen {

/// The pixels a line's corners span from left to right (0 for an empty line).
double SpannedPixels(const QPolygonF& line);

/// True when line has more corners than the pixels it spans. The painter's antialiased stroker
/// needs seconds for thousands of steep overlapping strokes, so such a line is drawn as what it
/// covers in each pixel column instead (ColumnCover).
bool IsDenseLine(const QPolygonF& line);

/// Strokes line with pen. On pixels, a two-pixel line is drawn as hairlines side by side: the
/// raster engine strokes hairlines at once, while wider pens over steep lines of a few hundred
/// corners take it most of a second. Vector output (SVG) gets the pen as it is.
void StrokeChartLine(QPainter& painter, const QPolygonF& line, const QPen& pen);

/// Draws line with pen: stroked where its corners stand apart, else as what it covers.
void DrawChartLine(QPainter& painter, const QPolygonF& line, const QPen& pen);

/// What dense lines cover in each pixel column of a stretch of the chart: in each column, the
/// stretches of height that some line passes through. It is drawn as a few polygons and bars,
/// whatever the number of corners, so the cost of drawing it and the size of an SVG of it
/// follow the pixels, not the corners.
class ColumnCover {
 public:
  /// Covers the pixel columns from that of left to that of right; lines beyond them are cut off.
  ColumnCover(double left, double right);

  /// Adds what line (corners from left to right) covers. The part of a line inside one column
  /// is connected, so it covers one stretch there: from its lowest to its highest point in the
  /// column, the points where it enters and leaves the column included.
  void Add(const QPolygonF& line);

  /// Fills what the lines cover in color, thickness pixels thicker than that. In a column that
  /// lines cross apart more than twice, their whole extent is one stretch: told apart there they
  /// could not be read anyway. On pixels every stretch is a whole-pixel bar, which the raster
  /// engine fills at once; vector output gets one polygon per run of columns covered in one
  /// stretch each, and a bar for each of the others.
  void Fill(QPainter& painter, const QColor& color, double thickness);

 private:
  /// The stretch of height of one column that some line covers.
  struct Stretch {
    qsizetype column = 0;
    double top = 0.0;
    double bottom = 0.0;
  };

  void Cover(qsizetype column, double y);
  void Close();
  void MergeStretches(double thickness);
  bool IsAlone(std::size_t index) const;
  void FillBars(QPainter& painter, std::size_t start, std::size_t end, double margin,
                const QColor& color) const;
  QPolygonF Outline(std::size_t start, std::size_t end, double margin) const;

  qsizetype first_;
  qsizetype last_;
  /// The stretch of the line being added in the column it is in.
  std::optional<Stretch> open_;
  std::vector<Stretch> stretches_;
};

}  // namespace kanbelogen
