/*
 * Checks ColumnCover by sampling pixels of what it fills. Draw runs the same drawing code on an
 * image or through an SVG document that is rendered again, so the whole-pixel bars and the vector
 * shapes of Fill must agree on which points are covered. CoverCases supplies lines together with
 * points inside and outside them.
 */
#include "preview/preview_chart_line.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <functional>
#include <vector>

namespace kanbelogen {
namespace {

constexpr QSize kPicture(200, 100);
const QColor kLine(200, 0, 0);

/// Draws with draw on a white picture, on pixels or through an SVG document drawn again.
QImage Draw(const std::function<void(QPainter&)>& draw, bool throughSvg) {
  QImage image(kPicture, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  if (!throughSvg) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
  }
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(kPicture);
  // With a view box as large as the picture, one SVG unit is one pixel and the same points can be
  // sampled either way.
  generator.setViewBox(QRect(QPoint(0, 0), kPicture));
  {
    // The painter ends with this block, which completes the document before the renderer reads it.
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
  }
  QSvgRenderer renderer(svg);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

bool IsLineColor(const QColor& color) {
  return std::abs(color.red() - kLine.red()) <= 10 && color.green() <= 10 && color.blue() <= 10;
}

/// corners corners zigzagging between the heights high and low from x = left to x = right.
QPolygonF ZigZag(int corners, double left, double right, double high, double low) {
  QPolygonF line;
  for (int corner = 0; corner < corners; ++corner) {
    // Needs at least two corners, as it divides by corners - 1. Even corners are high, so an even
    // count ends low: 300 corners from 10 to 12 end at (12, low).
    line << QPointF(left + (right - left) * corner / (corners - 1), corner % 2 == 0 ? high : low);
  }
  return line;
}

struct CoverCase {
  const char* name;
  std::vector<QPolygonF> lines;  ///< drawn as one cover
  std::vector<QPoint> covered;
  std::vector<QPoint> uncovered;
};

std::vector<CoverCase> CoverCases() {
  QPolygonF rampAfterCrowd = ZigZag(300, 10, 12, 20, 30);
  // At x = 101 the ramp is at 30 + 60 * 89 / 178 = 60, the covered point expected below, with
  // white 20 pixels above and under it.
  rampAfterCrowd << QPointF(190, 90);  // from (12, 30): 60 degrees over 178 pixels
  std::vector<QPolygonF> pieces;
  // Flat pieces a tenth of a pixel long, every fifth of a pixel, at 20 and at 80 by turns.
  for (int piece = 0; piece < 250; ++piece) {
    // Column 35 holds the five pieces that start from x = 35.0 to 35.8. They lie at two heights
    // only, so they merge into two stretches and the gap at 50 stays white.
    const double x = 10 + piece * 0.2;
    const double y = piece % 2 == 0 ? 20 : 80;
    pieces.push_back(QPolygonF{QPointF(x, y), QPointF(x + 0.1, y)});
  }
  return {
      {"a crowded zigzag covers all it passes through",
       {ZigZag(500, 10, 60, 20, 80)},
       {{35, 20}, {35, 50}, {35, 79}},
       {{35, 10}, {35, 90}, {70, 50}}},
      {"corners far apart after crowded ones stay joined",
       {rampAfterCrowd},
       {{11, 25}, {101, 60}, {160, 80}},
       {{101, 40}, {101, 80}}},
      {"pieces apart in one column stay apart", pieces, {{35, 20}, {35, 80}}, {{35, 50}, {70, 20}}},
  };
}

TEST(ColumnCoverTest, DrawsWhatCrowdedLinesCoverOnPixelsAndInSvg) {
  for (const CoverCase& testCase : CoverCases()) {
    for (bool throughSvg : {false, true}) {
      SCOPED_TRACE(std::string(testCase.name) + (throughSvg ? ", through SVG" : ", on pixels"));
      const QImage image = Draw(
          [&](QPainter& painter) {
            ColumnCover cover(0, kPicture.width());
            for (const QPolygonF& line : testCase.lines) {
              // A failed ASSERT only leaves this lambda, so the pixels are still compared
              // afterwards.
              ASSERT_TRUE(IsDenseLine(line) || line.size() == 2);
              cover.Add(line);
            }
            cover.Fill(painter, kLine, 2);
          },
          throughSvg);
      for (const QPoint& point : testCase.covered) {
        EXPECT_TRUE(IsLineColor(image.pixelColor(point))) << point.x() << "," << point.y();
      }
      for (const QPoint& point : testCase.uncovered) {
        EXPECT_EQ(image.pixelColor(point), QColor(Qt::white)) << point.x() << "," << point.y();
      }
    }
  }
}

TEST(ColumnCoverTest, CutsOffLinesBeyondItsColumns) {
  const QImage image = Draw(
      [](QPainter& painter) {
        ColumnCover cover(50, 100);
        // Corners lie 10000 / 20000 = 0.5 pixels apart, so column 75 holds one at 20 and one at 80
        // and is covered at 50. The line also crosses columns 40 and 110, but the cover drops
        // them.
        cover.Add(ZigZag(20001, -5000, 5000, 20, 80));
        cover.Fill(painter, kLine, 2);
      },
      false);
  EXPECT_TRUE(IsLineColor(image.pixelColor(75, 50)));
  EXPECT_EQ(image.pixelColor(40, 50), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(110, 50), QColor(Qt::white));
}

}  // namespace
}  // namespace kanbelogen
