#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "preview/preview_chart_export.h"
#include "preview/preview_chart_painter.h"
#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

// The command line has no Qt application and may run where no display exists.
TEST(PreviewChartExportHeadlessTest, DrawsWithoutAnApplicationOrADisplay) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  QTemporaryDir folder;
  PreviewChartExport chartExport;
  for (int round = 0; round < 2; ++round) {
    const std::string svg = folder.filePath(QStringLiteral("wave.svg")).toStdString();
    const std::string png = folder.filePath(QStringLiteral("wave.png")).toStdString();
    EXPECT_EQ(chartExport.WriteChart(WavePreview(), "wave", svg, ChartFormat::kSvg), std::nullopt);
    EXPECT_EQ(chartExport.WriteChart(WavePreview(), "wave", png, ChartFormat::kPng), std::nullopt);
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the drawing's application must end";
    const QImage picture(QString::fromStdString(png));
    ASSERT_EQ(picture.size(), kExportedChartSize);
    EXPECT_TRUE(HasColorNear(picture, ChannelColor(2), 10));
  }
}

}  // namespace
}  // namespace kanbelogen
