/*
 * Checks the exported chart by its pixels and by its SVG text. The tests draw the wave motion, a
 * dense zigzag or an empty preview, then look for channel colours, read the SVG back, or render it
 * again to compare it with the direct drawing. Some call RenderPreviewImage directly, and the
 * fixture starts no application, so the test program has to run one.
 */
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
#include "preview/svg_reading_for_test.h"

namespace kanbelogen {
namespace {

/// The colour of the timer wait shading, sampled in the middle of the wave motion's wait.
QColor WaitColor(const QImage& image, const PreviewChartModel& model) {
  // The layout must match the one the picture was drawn with: the same size, a title and a legend.
  // For a picture drawn without a title this would give the wrong place to sample.
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(image.size())), true, true);
  // The colour is compared exactly, so this point has to stay clear of anything drawn over the
  // shading.
  const QPointF inside(layout.XOf(0.5), layout.plot().top() + layout.plot().height() * 0.1);
  return image.pixelColor(inside.toPoint());
}

QImage RenderSvg(const QByteArray& svg, QSize size) {
  QSvgRenderer renderer(svg);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// Each test gets its own exporter and a model of the wave motion, which serves to find places in
// pictures that DrawChart made from the same preview.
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

TEST_F(PreviewChartExportTest, DrawsAnSvgThatDrawsTheSameChart) {
  const ChartPicture picture = export_.DrawChart(WavePreview(), "wave", ChartFormat::kSvg);
  ASSERT_TRUE(picture.ok()) << picture.failure().message;
  const QByteArray svg = QByteArray::fromStdString(*picture);
  EXPECT_TRUE(svg.startsWith("<?xml")) << svg.left(60).constData();
  EXPECT_TRUE(svg.contains("<title>wave</title>"));
  EXPECT_TRUE(svg.contains(QStringLiteral("時間（秒）").toUtf8()));

  const QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), kExportedChartSize);
  const QImage drawn = RenderSvg(svg, kExportedChartSize);
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(drawn, ChannelColor(channel), 10));
  // Sampling both pictures at the same point shows that the shading comes through the SVG
  // unchanged.
  EXPECT_EQ(WaitColor(drawn, model_), WaitColor(RenderPreviewImage(model_, "wave"), model_));
}

TEST_F(PreviewChartExportTest, DrawsAPng) {
  const ChartPicture picture = export_.DrawChart(WavePreview(), "wave", ChartFormat::kPng);
  ASSERT_TRUE(picture.ok()) << picture.failure().message;
  QImage drawn;
  ASSERT_TRUE(drawn.loadFromData(QByteArray::fromStdString(*picture), "PNG"));
  EXPECT_EQ(drawn.size(), kExportedChartSize);
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(drawn, ChannelColor(channel), 10));
}

TEST_F(PreviewChartExportTest, ADenseMotionStillShowsItsLines) {
  // Far more corners than pixel columns: the lines are drawn as the bars they cover.
  MotionPreview preview;
  // 5000 poses of 10 ms fill 50 seconds. Even across the full 1100 pixels that is more than four
  // poses a column.
  for (int pose = 0; pose < 5000; ++pose) {
    PreviewStep step;
    step.number = static_cast<int16_t>(pose);
    step.startMs = pose * 10;
    step.durationMs = 10;
    preview.steps.push_back(step);
    std::array<double, kChannelCount> values{};
    // Channel 3 jumps between 60 and 160 at every pose, so its line sweeps that range in each
    // column; 110, sampled below, is halfway.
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
  // 40 lies below the lowest value, so a bar reaching this point would cover more than the line
  // does.
  EXPECT_FALSE(HasColorNear(
      image.copy(QRect(QPoint(middle.x(), static_cast<int>(layout.YOf(40))), QSize(1, 1))),
      ChannelColor(3), 10));
}

// A script's title is the one text of the chart that comes from outside. Whatever it holds,
// the SVG stays well-formed XML, gains no element or attribute, and shows the title as text,
// less the characters XML cannot hold.
struct InjectionCase {
  const char* name;
  std::string title;  ///< as the script's first line gives it, UTF-8
  QString shown;      ///< the title element's text and the drawn title
};

TEST_F(PreviewChartExportTest, HostileTitlesStayTextInAWellFormedSvg) {
  // The titles with control bytes are split so that a following b, d or e is not read into the hex
  // escape, and the one with a NUL needs its length given, as a plain literal would end there. In
  // the C0 case twelve bytes become nine characters: 0x01, 0x1B and 0x08 go, while 0x7F stays
  // because XML 1.0 allows it. Each broken UTF-8 byte becomes U+FFFD, which is kept.
  const InjectionCase cases[] = {
      {"script element", "<script>alert(1)</script>", "<script>alert(1)</script>"},
      {"closing the title", "</title><script>alert(1)</script><title>",
       "</title><script>alert(1)</script><title>"},
      {"ampersands", "Tom & Jerry &amp; &lt; &#x41; &xxe;", "Tom & Jerry &amp; &lt; &#x41; &xxe;"},
      {"end of CDATA", "]]> <![CDATA[x]]>", "]]> <![CDATA[x]]>"},
      {"quotes and an attribute", "\" onload=\"alert(1)\" x='y'", "\" onload=\"alert(1)\" x='y'"},
      {"comment and instruction", "<!-- x --> <?xml-stylesheet href=\"x\"?>",
       "<!-- x --> <?xml-stylesheet href=\"x\"?>"},
      {"doctype with an entity", "<!DOCTYPE svg [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>",
       "<!DOCTYPE svg [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"},
      {"C0 controls",
       std::string("a\x01"
                   "b\x1B[2Jc\x08"
                   "d\x7F"
                   "e",
                   12),
       QString::fromUtf8("ab[2Jcd\x7F"
                         "e")},
      {"NUL", std::string("x\0y", 3), QStringLiteral("xy")},
      {"noncharacters", "x\xEF\xBF\xBEy\xEF\xBF\xBFz", QStringLiteral("xyz")},
      {"tab kept", "a\tb", QStringLiteral("a\tb")},
      {"Japanese and beyond the BMP", "歩行（前へ）\xF0\x9F\xA4\x96",
       QString::fromUtf8("歩行（前へ）\xF0\x9F\xA4\x96")},
      {"broken UTF-8", "\xFF\xFE<x", QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD<x")},
  };
  for (const InjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartPicture picture = export_.DrawChart(WavePreview(), c.title, ChartFormat::kSvg);
    ASSERT_TRUE(picture.ok()) << picture.failure().message;
    const SvgReading svg = ReadSvg(QByteArray::fromStdString(*picture));
    ASSERT_TRUE(svg.wellFormed) << svg.error.toStdString();
    EXPECT_EQ(svg.title, c.shown);
    // The painter may split a text where its font changes, and draws a tab as a blank.
    QString drawn = c.shown;
    drawn.replace(u'\t', u' ');
    // Joining the pieces puts a split title together again. The texts hold the axis label too, so
    // the title is searched for and not compared with the whole.
    EXPECT_TRUE(svg.texts.join(QString()).contains(drawn)) << svg.texts.join(u'|').toStdString();
    EXPECT_FALSE(svg.elementNames.contains(QStringLiteral("script")));
    // Event handlers such as onload begin with these letters, so a quote in the title that ended
    // an attribute early would show here.
    for (const QString& attribute : svg.attributeNames) {
      EXPECT_FALSE(attribute.startsWith(QStringLiteral("on"))) << attribute.toStdString();
    }
    // Well-formed XML is not enough: Qt's SVG reader has to accept the document as well.
    EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(*picture)).isValid());
  }
  // Without a title the document is called by its kind, and draws no title.
  const SvgReading untitled =
      ReadSvg(QByteArray::fromStdString(*export_.DrawChart(WavePreview(), "", ChartFormat::kSvg)));
  ASSERT_TRUE(untitled.wellFormed);
  EXPECT_EQ(untitled.title, QStringLiteral("モーションのプレビュー"));
}

// With neither steps nor a title there is nothing to plot, yet the export counts as a success and
// not as kNotDrawn.
TEST_F(PreviewChartExportTest, AnEmptyPreviewStillGivesAValidPicture) {
  const ChartPicture picture = export_.DrawChart(MotionPreview{}, "", ChartFormat::kSvg);
  ASSERT_TRUE(picture.ok()) << picture.failure().message;
  EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(*picture)).isValid());
}

}  // namespace
}  // namespace kanbelogen
