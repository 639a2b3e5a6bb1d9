/*
 * Exports the wave chart as SVG, lets the external rsvg-convert program turn it into a PNG, and
 * checks pixels of that picture. The expected colours and positions come from the chart's own
 * painter and layout code, so the two renderings are compared without a stored reference image.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ui/preview_chart_export.h"
#include "ui/preview_chart_painter.h"
#include "ui/preview_test_support.h"

namespace kanbelogen {
namespace {

// The SVG is meant for other programs: a browser or librsvg must draw the same chart from it.
TEST(PreviewSvgRsvgTest, RsvgConvertDrawsTheSameChart) {
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  ASSERT_FALSE(rsvg.isEmpty()) << "rsvg-convert (librsvg2-bin) is needed";
  QTemporaryDir folder;
  const QString svg = folder.filePath(QStringLiteral("wave.svg"));
  const QString png = folder.filePath(QStringLiteral("wave.png"));
  PreviewChartExport chartExport;
  ASSERT_EQ(chartExport.WriteChart(WavePreview(), "wave", svg.toStdString(), ChartFormat::kSvg),
            std::nullopt);

  QProcess convert;
  convert.start(rsvg, {QStringLiteral("--background-color=white"), QStringLiteral("-o"), png, svg});
  // A program that fails to start gives false here too, so the exit code below is read only after
  // a real run.
  ASSERT_TRUE(convert.waitForFinished(60000));
  ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().constData();

  const QImage drawn(png);
  ASSERT_EQ(drawn.size(), kExportedChartSize);
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(drawn, ChannelColor(channel), 12));
  EXPECT_FALSE(HasColorNear(drawn, ChannelColor(5), 10));
  const PreviewChartModel model = BuildPreviewChartModel(WavePreview());
  // Laid out at the exported size from (0, 0), so the layout's coordinates are also pixel
  // positions in the PNG.
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(kExportedChartSize)), true,
                                  true);
  // Inside the timer wait, above every line: the shading's colour.
  const QPoint inWait(static_cast<int>(layout.XOf(0.5)),
                      static_cast<int>(layout.plot().top() + layout.plot().height() * 0.1));
  const QColor shade = drawn.pixelColor(inWait);
  EXPECT_NE(shade, QColor(Qt::white));
  // The copy is one pixel large, which turns the search for a colour into a test of exactly this
  // point.
  EXPECT_TRUE(HasColorNear(drawn.copy(QRect(inWait, QSize(1, 1))), TimerWaitColor(), 4))
      << shade.name().toStdString();
}

}  // namespace
}  // namespace kanbelogen
