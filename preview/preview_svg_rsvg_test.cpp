#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "preview/preview_chart_export.h"
#include "preview/preview_chart_painter.h"
#include "preview/preview_test_support.h"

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
  const ChartPicture picture = chartExport.DrawChart(WavePreview(), "wave", ChartFormat::kSvg);
  ASSERT_TRUE(picture.ok()) << picture.failure().message;
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(QByteArray::fromStdString(*picture)), static_cast<qint64>(picture->size()));
  file.close();

  QProcess convert;
  convert.start(rsvg, {QStringLiteral("--background-color=white"), QStringLiteral("-o"), png, svg});
  ASSERT_TRUE(convert.waitForFinished(60000));
  ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().constData();

  const QImage drawn(png);
  ASSERT_EQ(drawn.size(), kExportedChartSize);
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(drawn, ChannelColor(channel), 12));
  EXPECT_FALSE(HasColorNear(drawn, ChannelColor(5), 10));
  const PreviewChartModel model = BuildPreviewChartModel(WavePreview());
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(kExportedChartSize)), true,
                                  true);
  // Inside the timer wait, above every line: the shading's colour.
  const QPoint inWait(static_cast<int>(layout.XOf(0.5)),
                      static_cast<int>(layout.plot().top() + layout.plot().height() * 0.1));
  const QColor shade = drawn.pixelColor(inWait);
  EXPECT_NE(shade, QColor(Qt::white));
  EXPECT_TRUE(HasColorNear(drawn.copy(QRect(inWait, QSize(1, 1))), TimerWaitColor(), 4))
      << shade.name().toStdString();
}

/// The share of pixels in which two pictures of one size differ by more than a little.
double DifferingShare(const QImage& first, const QImage& second) {
  const QImage a = first.convertToFormat(QImage::Format_RGB32);
  const QImage b = second.convertToFormat(QImage::Format_RGB32);
  qsizetype differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int difference = std::max({std::abs(qRed(lineA[x]) - qRed(lineB[x])),
                                       std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                                       std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))});
      if (difference > 48) ++differing;
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

/// Runs program with arguments; fails the test unless it ends with status 0 and stays silent
/// on its error stream.
void RunQuietly(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
  EXPECT_EQ(process.readAllStandardError(), QByteArray()) << program.toStdString();
}

QString Example(const char* name) {
  return QStringLiteral(KANBELOGEN_EXAMPLES "/") + QString::fromUtf8(name);
}

// The program's own command: the SVG of an example motion, drawn by librsvg, is the PNG the
// program draws itself, up to how each renders its text.
TEST(PreviewSvgRsvgTest, TheProgramsSvgOfAnExampleMotionMatchesItsPng) {
  QTemporaryDir folder;
  const QString svg = folder.filePath(QStringLiteral("walk.svg"));
  const QString png = folder.filePath(QStringLiteral("walk.png"));
  const QString fromSvg = folder.filePath(QStringLiteral("walk-rsvg.png"));
  const QString other = folder.filePath(QStringLiteral("bow.png"));
  const QString program = QStringLiteral(KANBELOGEN_PROGRAM);
  RunQuietly(program, {QStringLiteral("timing"), Example("walk.msf"), QStringLiteral("--svg"), svg,
                       QStringLiteral("--png"), png});
  RunQuietly(program,
             {QStringLiteral("timing"), Example("bow.msf"), QStringLiteral("--png"), other});
  RunQuietly(QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")),
             {QStringLiteral("--background-color=white"), QStringLiteral("-o"), fromSvg, svg});

  const QImage drawnByProgram(png);
  const QImage drawnByRsvg(fromSvg);
  ASSERT_EQ(drawnByProgram.size(), kExportedChartSize);
  ASSERT_EQ(drawnByRsvg.size(), kExportedChartSize);
  EXPECT_LT(DifferingShare(drawnByProgram, drawnByRsvg), 0.02);
  // Against the chart of another motion the measure does tell.
  EXPECT_GT(DifferingShare(drawnByProgram, QImage(other)), 0.02);
}

}  // namespace
}  // namespace kanbelogen
