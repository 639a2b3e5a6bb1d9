// Fuzzes the chart painter with the timing of arbitrary scripts (converted with a calibration
// drawn from the input) under an arbitrary title, and checks: the SVG is well-formed XML that
// Qt's parser reads to its end; its title element holds the title less the characters XML
// forbids (or the document's kind when there is no title), and the drawn texts hold it too when
// it is one line, as a script's title is (a title with right-to-left text as its runs in visual
// order);
// no element or event attribute comes from the title; the same chart draws as a picture of the
// size asked for.

#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"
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

/// True when text holds a right-to-left character or an embedding, override or isolate that
/// turns text right to left: a line drawn from it may show its runs in another order.
bool HoldsRightToLeft(const QString& text) {
  for (const QChar c : text) {
    switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return true;
      default:
        break;
    }
  }
  return false;
}

/// True when pieces, each used once, cover whole exactly, in any order: pieces[next...] still to
/// place, covered the characters of whole already taken.
bool Tiles(const QString& whole, const QStringList& pieces, qsizetype next,
           std::vector<bool>& covered) {
  if (next == pieces.size()) return true;
  const QString& piece = pieces[next];
  for (qsizetype at = whole.indexOf(piece); at >= 0; at = whole.indexOf(piece, at + 1)) {
    const auto from = covered.begin() + at;
    if (std::find(from, from + piece.size(), true) != from + piece.size()) continue;
    std::fill(from, from + piece.size(), true);
    if (Tiles(whole, pieces, next + 1, covered)) return true;
    std::fill(from, from + piece.size(), false);
  }
  return false;
}

/// True when some run of consecutive texts is the title cut into pieces, in any order: a line
/// with right-to-left text is drawn as its runs in visual order, each run's characters in
/// logical order.
bool DrawnAsRuns(const QStringList& texts, const QString& title) {
  for (qsizetype first = 0; first < texts.size(); ++first) {
    QStringList pieces;
    qsizetype length = 0;
    for (qsizetype last = first; last < texts.size() && length < title.size(); ++last) {
      const QString piece = WithoutBlanks(texts[last]);
      if (piece.isEmpty()) continue;
      pieces << piece;
      length += piece.size();
    }
    if (length != title.size()) continue;
    std::sort(pieces.begin(), pieces.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    std::vector<bool> covered(static_cast<std::size_t>(title.size()), false);
    if (Tiles(title, pieces, 0, covered)) return true;
  }
  return false;
}

/// True when the drawn texts hold the one-line title: in logical order, or, for a title with
/// right-to-left text, as its runs in visual order. Compared without blanks, since the painter
/// may split the title where its font changes and draws a tab as a blank.
bool HoldsTitle(const QStringList& texts, const QString& title) {
  const QString wanted = WithoutBlanks(title);
  if (WithoutBlanks(texts.join(QString())).contains(wanted)) return true;
  return HoldsRightToLeft(title) && DrawnAsRuns(texts, wanted);
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const RobotCalibration calibration = DrawCalibration(input);
  const std::string title = input.ConsumeRandomLengthString(200);
  const std::string script = input.ConsumeRemainingBytesAsString();
  const MotionPreview preview = BuildMotionPreview(ConvertMotion(script, calibration));
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  const QString chartTitle = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));

  const QByteArray svg = RenderPreviewSvg(model, chartTitle);
  Check(!svg.isEmpty(), "a chart is always drawn");
  const SvgReading reading = ReadSvg(svg);
  Check(reading.wellFormed, "the SVG is well-formed XML");
  const QString shown = SvgSafeText(chartTitle);
  Check(reading.title == (shown.isEmpty() ? QStringLiteral("モーションのプレビュー") : shown),
        "the title element holds the title, less what XML forbids");
  // A script's title is one line.
  const bool oneLine = !shown.contains(u'\n') && !shown.contains(u'\r');
  Check(!oneLine || HoldsTitle(reading.texts, shown), "the drawn texts hold a one-line title");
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
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
