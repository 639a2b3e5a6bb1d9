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
#include <QHashFunctions>
#include <QImage>
#include <QRegularExpression>
#include <QRunnable>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

/// Draws the inputs on one thread of Qt's global thread pool, started before the first input
/// and kept to the end. Qt's raster painter hands the spans of a large fill to the other threads
/// of that pool and waits for them, unless it paints on one of them: from the fuzzing thread,
/// when those threads started, retired and freed what they were given would differ from run to
/// run, and with it what libFuzzer counts of an input's allocations and the addresses it
/// compares. On a pool thread every fill stays on the one thread that draws.
class PoolThreadPainter final : public QRunnable {
 public:
  PoolThreadPainter() { setAutoDelete(false); }

  /// Starts the pool thread, drawing the empty input, and keeps it until the process exits:
  /// then it ends before the application does, while what Qt keeps for a thread that draws (its
  /// font cache, made by that first drawing) can still be freed.
  void Start() {
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    Fuzz(nullptr, 0);
    std::atexit([] { QThreadPool::globalInstance()->waitForDone(); });
  }

  /// Runs FuzzOne(data, size) on the pool thread; returns once that thread waits for work again,
  /// so that everything it allocated for the input is freed within the input.
  // Not instrumented for coverage: how often the wait below turns round depends on the
  // scheduler, and would be counted as the input's coverage.
  __attribute__((no_sanitize("coverage"))) void Fuzz(const uint8_t* data, std::size_t size) {
    data_ = data;
    size_ = size;
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->start(this);
    finished_.acquire();
    while (pool->activeThreadCount() > 0) QThread::yieldCurrentThread();
  }

  void run() override {
    FuzzOne(data_, size_);
    finished_.release();
  }

  static PoolThreadPainter& Instance() {
    static PoolThreadPainter painter;
    return painter;
  }

 private:
  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  QSemaphore finished_;
};

}  // namespace
}  // namespace kanbelogen::fuzz

// Expat, with which fontconfig reads its configuration when Qt starts, salts the hash tables of
// each parser from arc4random_buf; the order in which it frees their entries, and with it where
// the allocator places what the target allocates later (addresses libFuzzer sees compared), would
// differ from run to run. In this program the function gives the same bytes on every run: a
// fixed salt only gives up expat's defence against crafted documents, and it reads none here.
extern "C" void arc4random_buf(void* buffer, std::size_t size) noexcept {
  static uint64_t state = 0x9E3779B97F4A7C15;
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 6364136223846793005 + 1442695040888963407;  // Knuth's MMIX generator
    bytes[i] = static_cast<unsigned char>(state >> 56);
  }
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt seeds its hash tables anew in every process, and the glyph caches' tables would then
  // allocate, and place what follows, differently from run to run.
  QHashSeed::setDeterministicGlobalSeed();
  static int argc = 3;
  static char program[] = "chart_painter_fuzzer";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {program, option, platform, nullptr};
  static QGuiApplication application(argc, argv);
  kanbelogen::fuzz::PoolThreadPainter::Instance().Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::PoolThreadPainter::Instance().Fuzz(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
