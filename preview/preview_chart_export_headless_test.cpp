/*
 * Checks that both chart formats can be drawn in a process without a Qt application, while the
 * environment asks for a display that is not there.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cstdlib>

#include "preview/preview_chart_export.h"
#include "preview/preview_chart_painter.h"
#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

// The command line has no Qt application and may run where no display exists.
TEST(PreviewChartExportHeadlessTest, DrawsWithoutAnApplicationOrADisplay) {
  // An application already running would be used as it is, and the start-up under test would not
  // happen.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  PreviewChartExport chartExport;
  // Two rounds of two formats make four starts, which shows that a new application can follow one
  // that has ended.
  for (int round = 0; round < 2; ++round) {
    const ChartPicture svg = chartExport.DrawChart(WavePreview(), "wave", ChartFormat::kSvg);
    const ChartPicture png = chartExport.DrawChart(WavePreview(), "wave", ChartFormat::kPng);
    ASSERT_TRUE(svg.ok()) << svg.failure().message;
    ASSERT_TRUE(png.ok()) << png.failure().message;
    EXPECT_TRUE(svg->starts_with("<?xml"));
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the drawing's application must end";
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(QByteArray::fromStdString(*png), "PNG"));
    ASSERT_EQ(picture.size(), kExportedChartSize);
    EXPECT_TRUE(HasColorNear(picture, ChannelColor(2), 10));
  }
}

}  // namespace
}  // namespace kanbelogen
