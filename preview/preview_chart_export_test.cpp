#include "preview/preview_chart_export.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "preview/preview_chart_painter.h"
#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

/// The colour of the timer wait shading, sampled in the middle of the wave motion's wait.
QColor WaitColor(const QImage& image, const PreviewChartModel& model) {
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(image.size())), true, true);
  const QPointF inside(layout.XOf(0.5), layout.plot().top() + layout.plot().height() * 0.1);
  return image.pixelColor(inside.toPoint());
}

QImage RenderSvgFile(const QString& path, QSize size) {
  QSvgRenderer renderer(path);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

class PreviewChartExportTest : public ::testing::Test {
 protected:
  QString PathOf(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

  QTemporaryDir folder_;
  PreviewChartExport export_;
  PreviewChartModel model_ = BuildPreviewChartModel(WavePreview());
};

TEST_F(PreviewChartExportTest, PictureShowsEveryChannelAndTheShadedWait) {
  const QImage image = RenderPreviewImage(model_, QStringLiteral("wave"));
  EXPECT_EQ(image.size(), kExportedChartSize);
  for (int channel : {0, 1, 2}) {
    EXPECT_TRUE(HasColorNear(image, ChannelColor(channel), 10)) << channel;
  }
  EXPECT_FALSE(HasColorNear(image, ChannelColor(5), 10));  // channel 5 does not move
  EXPECT_EQ(WaitColor(image, model_), TimerWaitColor());
}

TEST_F(PreviewChartExportTest, WritesAnSvgThatDrawsTheSameChart) {
  const QString path = PathOf("wave.svg");
  EXPECT_EQ(export_.WriteChart(WavePreview(), "wave", path.toStdString(), ChartFormat::kSvg),
            std::nullopt);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray svg = file.readAll();
  EXPECT_TRUE(svg.startsWith("<?xml")) << svg.left(60).constData();
  EXPECT_TRUE(svg.contains("<title>wave</title>"));
  EXPECT_TRUE(svg.contains(QStringLiteral("時間（秒）").toUtf8()));

  const QSvgRenderer renderer(path);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), kExportedChartSize);
  const QImage drawn = RenderSvgFile(path, kExportedChartSize);
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(drawn, ChannelColor(channel), 10));
  EXPECT_EQ(WaitColor(drawn, model_), WaitColor(RenderPreviewImage(model_, "wave"), model_));
}

TEST_F(PreviewChartExportTest, WritesAPng) {
  const QString path = PathOf("wave.png");
  EXPECT_EQ(export_.WriteChart(WavePreview(), "wave", path.toStdString(), ChartFormat::kPng),
            std::nullopt);
  QImage written;
  ASSERT_TRUE(written.load(path, "PNG"));
  EXPECT_EQ(written.size(), kExportedChartSize);
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(written, ChannelColor(channel), 10));
}

TEST_F(PreviewChartExportTest, ReportsAFileItCannotWriteAndLeavesNoneBehind) {
  for (ChartFormat format : {ChartFormat::kSvg, ChartFormat::kPng}) {
    const std::string path = PathOf("missing/wave.svg").toStdString();
    EXPECT_EQ(export_.WriteChart(WavePreview(), "wave", path, format),
              std::string("ファイルに書き込めません。"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
  }
}

TEST_F(PreviewChartExportTest, ADenseMotionStillShowsItsLines) {
  // Far more corners than pixel columns: the lines are drawn as the bars they cover.
  MotionPreview preview;
  for (int pose = 0; pose < 5000; ++pose) {
    PreviewStep step;
    step.number = static_cast<int16_t>(pose);
    step.startMs = pose * 10;
    step.durationMs = 10;
    preview.steps.push_back(step);
    std::array<double, kChannelCount> values{};
    values[3] = pose % 2 == 0 ? 60 : 160;
    preview.poseValues.push_back(values);
  }
  preview.totalMs = 50000;
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  const QImage image = RenderPreviewImage(model, QStringLiteral("dense"));
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(image.size())), true, true);
  // Between the two values the bars cover the middle of the plot.
  const QPoint middle(static_cast<int>(layout.XOf(25.0)), static_cast<int>(layout.YOf(110)));
  EXPECT_TRUE(HasColorNear(image.copy(QRect(middle, QSize(1, 1))), ChannelColor(3), 10));
  EXPECT_FALSE(HasColorNear(
      image.copy(QRect(QPoint(middle.x(), static_cast<int>(layout.YOf(40))), QSize(1, 1))),
      ChannelColor(3), 10));
}

TEST_F(PreviewChartExportTest, AnEmptyPreviewStillGivesAValidPicture) {
  const QString path = PathOf("empty.svg");
  EXPECT_EQ(export_.WriteChart(MotionPreview{}, "", path.toStdString(), ChartFormat::kSvg),
            std::nullopt);
  EXPECT_TRUE(QSvgRenderer(path).isValid());
}

}  // namespace
}  // namespace kanbelogen
