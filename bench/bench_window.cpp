// The main window's speed on the offscreen platform, inside a running application. Setting the
// wireless result of the longest script (32,767 lines; 118,762 lines of sketch text) into the
// result box should take under 200 ms, the repaint included, and grow with the text alone at 2,
// 4 and 8 times its length. BM_FillBareDocument sets the same texts into Qt's own document with
// no box around it, the floor under the result box. BM_Open* show the cost of opening the windows
// again; the start of the window program as a process is bench_window_start's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextDocumentLayout>
#include <QString>
#include <QTextDocument>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/generated_script.h"
#include "conversion/conversion.h"
#include "sketch/sketch_writer.h"
#include "ui/main_window.h"
#include "ui/scripted_message_service.h"

namespace kanbelogen {
namespace {

/// Shows window and runs the event loop until it is exposed and painted.
void OpenAndPaint(QWidget& window) {
  window.show();
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    QApplication::processEvents();
  }
  QApplication::processEvents();
}

void BM_OpenEmptyWindow(benchmark::State& state) {
  for (auto _ : state) {
    QWidget window;
    window.setFixedSize(kClientWidth, kClientHeight);
    OpenAndPaint(window);
  }
}
BENCHMARK(BM_OpenEmptyWindow)->Unit(benchmark::kMillisecond);

void BM_OpenMainWindow(benchmark::State& state) {
  ScriptedMessageService messages;
  for (auto _ : state) {
    MainWindow window(messages);
    OpenAndPaint(window);
  }
}
BENCHMARK(BM_OpenMainWindow)->Unit(benchmark::kMillisecond);

int LineCount(std::string_view text) {
  int lines = 1;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

/// The wireless result of the longest generated script, the text a user gets from the longest
/// motion (about 4.6 MB in 118,762 lines).
const std::string& LongestWirelessResult() {
  static const std::string result = WriteResultText(
      ConvertMotion(GeneratedScript(kLongestScriptLines), GeneratedScriptCalibration()),
      ConversionMode::kWireless);
  return result;
}

/// The longest wireless result, `times` times over.
std::string RepeatedWirelessResult(int times) {
  const std::string& once = LongestWirelessResult();
  std::string text;
  text.reserve(once.size() * static_cast<std::size_t>(times));
  for (int copy = 0; copy < times; ++copy) text += once;
  return text;
}

/// The counters of a text set `times` times over against the text set once: its lines, the time
/// per line, and that time against the reference's (1 where the time grows with the text alone).
void CountGrowth(benchmark::State& state, const std::string& text, int times, double seconds,
                 double referenceSeconds) {
  const int lines = LineCount(text);
  state.counters["lines"] = lines;
  state.counters["per_line"] = benchmark::Counter(
      lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_line_vs_1x"] =
      referenceSeconds > 0.0 ? seconds / (times * referenceSeconds) : 0.0;
}

double SecondsToSet(MainWindow& window, const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  window.SetResultText(text);
  QApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sets the longest wireless result, repeated `times` times, into a result box that holds the
// same text already, as converting the same motion again does; the repaint is included. Each
// iteration then sets the result once into a second window that holds it once, the reference in
// the same run: `per_line_vs_1x` is the time per line against it, 1 where the time grows with
// the text alone.
void BM_SetWirelessResult(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const std::string& once = LongestWirelessResult();
  const std::string text = RepeatedWirelessResult(times);
  ScriptedMessageService messages;
  MainWindow window(messages);
  MainWindow reference(messages);
  OpenAndPaint(window);
  OpenAndPaint(reference);
  window.SetResultText(text);
  reference.SetResultText(once);
  QApplication::processEvents();
  double seconds = 0.0;
  double referenceSeconds = 0.0;
  for (auto _ : state) {
    const double set = SecondsToSet(window, text);
    state.SetIterationTime(set);
    seconds += set;
    referenceSeconds += SecondsToSet(reference, once);
  }
  CountGrowth(state, text, times, seconds, referenceSeconds);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SetWirelessResult)
    ->ArgName("times")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double SecondsToFill(QTextDocument& document, const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  document.setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where the result box's time goes: the same texts as BM_SetWirelessResult set into a bare
// document of Qt's, laid out as a plain text box lays it out but shown nowhere, with the text's
// conversion from UTF-8 and nothing else. The box cannot be faster than this; per_line_vs_1x
// shows how Qt's own document grows with the text.
void BM_FillBareDocument(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const std::string& once = LongestWirelessResult();
  const std::string text = RepeatedWirelessResult(times);
  QTextDocument document;
  QTextDocument reference;
  document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
  reference.setDocumentLayout(new QPlainTextDocumentLayout(&reference));
  SecondsToFill(document, text);
  SecondsToFill(reference, once);
  double seconds = 0.0;
  double referenceSeconds = 0.0;
  for (auto _ : state) {
    const double fill = SecondsToFill(document, text);
    state.SetIterationTime(fill);
    seconds += fill;
    referenceSeconds += SecondsToFill(reference, once);
  }
  CountGrowth(state, text, times, seconds, referenceSeconds);
}
BENCHMARK(BM_FillBareDocument)
    ->ArgName("times")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Reading the result box back, as the copy button does.
void BM_ReadWirelessResult(benchmark::State& state) {
  ScriptedMessageService messages;
  MainWindow window(messages);
  window.SetResultText(LongestWirelessResult());
  for (auto _ : state) benchmark::DoNotOptimize(window.ResultText());
}
BENCHMARK(BM_ReadWirelessResult)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
