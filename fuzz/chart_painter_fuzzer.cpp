// Fuzzes the chart painter with the timing of arbitrary scripts (converted with a calibration
// drawn from the input) under an arbitrary title, and checks: the SVG is well-formed XML that
// Qt's parser reads to its end; its title element holds the title less the characters XML
// forbids (or the document's kind when there is no title), and the drawn texts hold it too when
// it is one line, as a script's title is;
// no element or event attribute comes from the title; the same chart draws as a picture of the
// size asked for.

#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"
#include "fuzz/fuzz_check.h"
#include "preview/preview_chart_export.h"
#include "preview/preview_chart_model.h"
#include "preview/svg_reading_for_test.h"
#include "preview/svg_text.h"

namespace kanbelogen::fuzz {
namespace {

RobotCalibration DrawCalibration(FuzzedDataProvider& input) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const auto home = input.ConsumeIntegralInRange<int>(-400, 400);
    if (home != 0) calibration.home[channel] = std::to_string(home);
    calibration.direction[channel] = input.ConsumeBool() ? "-" : "+";
  }
  return calibration;
}

QString WithoutBlanks(QString text) {
  text.remove(QRegularExpression(QStringLiteral("[\\t\\n\\r ]")));
  return text;
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const RobotCalibration calibration = DrawCalibration(input);
  const std::string title = input.ConsumeRandomLengthString(200);
  const std::string script = input.ConsumeRemainingBytesAsString();
  const MotionPreview preview =
      BuildMotionPreview(ConvertMotion(script, calibration, ConversionMode::kWired));
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  const QString chartTitle = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));

  const QByteArray svg = RenderPreviewSvg(model, chartTitle);
  Check(!svg.isEmpty(), "a chart is always drawn");
  const SvgReading reading = ReadSvg(svg);
  Check(reading.wellFormed, "the SVG is well-formed XML");
  const QString shown = SvgSafeText(chartTitle);
  Check(reading.title == (shown.isEmpty() ? QStringLiteral("モーションのプレビュー") : shown),
        "the title element holds the title, less what XML forbids");
  // A script's title is one line; the painter may split it where its font changes and draws a
  // tab as a blank: compare without blanks.
  const bool oneLine = !shown.contains(u'\n') && !shown.contains(u'\r');
  Check(!oneLine || WithoutBlanks(reading.texts.join(QString())).contains(WithoutBlanks(shown)),
        "the drawn texts hold a one-line title");
  Check(!reading.elementNames.contains(QStringLiteral("script")), "no script element");
  for (const QString& attribute : reading.attributeNames) {
    Check(!attribute.startsWith(QStringLiteral("on")), "no event attribute");
  }

  const QImage image = RenderPreviewImage(model, chartTitle, QSize(240, 150));
  Check(image.size() == QSize(240, 150), "the picture has the size asked for");
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static int argc = 3;
  static char program[] = "chart_painter_fuzzer";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {program, option, platform, nullptr};
  static QGuiApplication application(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  return 0;
}
