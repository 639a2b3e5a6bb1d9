// The main window's speed on the offscreen platform. Starting a program that opens MainWindow
// should take under 1.5 times as long as starting one that opens an empty Qt window of the same
// size (BM_Start*: this program run again in a child process, from its start to the painted
// window); setting a 32,767-line conversion result into the result box should take under 200 ms,
// the repaint included. BM_Open* show the cost of opening the windows again inside a running
// application.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QWindow>
#include <cstdint>
#include <string>

#include "conversion/conversion.h"
#include "ui/main_window.h"
#include "ui/scripted_message_service.h"
#include "ui/window_font.h"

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

/// The option that makes this program open one window, paint it and end.
constexpr char kOpenOption[] = "--open-window=";

void StartWithWindow(benchmark::State& state, const char* window) {
  const QString program = QCoreApplication::applicationFilePath();
  const QStringList arguments{QString::fromLatin1(kOpenOption) + QString::fromLatin1(window)};
  for (auto _ : state) {
    if (QProcess::execute(program, arguments) != 0) {
      state.SkipWithError("the child program failed");
      return;
    }
  }
}

void BM_StartWithEmptyWindow(benchmark::State& state) {
  StartWithWindow(state, "empty");
}
BENCHMARK(BM_StartWithEmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: a window that shows one line of Japanese text in the window's font pays the
// font system's start, which the empty window never does.
void BM_StartWithTextWindow(benchmark::State& state) {
  StartWithWindow(state, "text");
}
BENCHMARK(BM_StartWithTextWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartWithMainWindow(benchmark::State& state) {
  StartWithWindow(state, "main");
}
BENCHMARK(BM_StartWithMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The child's work: open the named window, paint it, and end.
int OpenOneWindow(int argc, char** argv, const std::string& window) {
  QApplication app(argc, argv);
  if (window == "main") {
    ScriptedMessageService messages;
    MainWindow main(messages);
    OpenAndPaint(main);
    return 0;
  }
  QWidget plain;
  plain.setFixedSize(kClientWidth, kClientHeight);
  if (window == "text") {
    auto* label = new QLabel(QStringLiteral("フォルダをドラック＆ドロップしてください"), &plain);
    label->setFont(GothicFont(9));
    label->setGeometry(8, 8, 400, 20);
  }
  OpenAndPaint(plain);
  return 0;
}

int LineCount(const std::string& text) {
  int lines = 1;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

/// The result of converting poseLines pose lines of 20 fields, with one timer line per extra
/// line wanted: every pose line adds a data row and two statements.
std::string ConvertedResult(int poseLines, int timerLines) {
  std::string script = ";bench\r\n";
  for (int line = 0; line < timerLines; ++line) script += "W100\r\n";
  for (int line = 0; line < poseLines; ++line) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      if (channel > 0) script += ',';
      script += std::to_string(channel) + (line % 2 == 0 ? "+" : "-") +
                std::to_string((line + channel) % 90);
    }
    script += "\r\n";
  }
  script += "E\r\n";
  RobotCalibration calibration;
  for (auto& home : calibration.home) home = "110";
  return ConvertMotion(script, calibration, ConversionMode::kWired).resultText;
}

void BM_SetResult32767Lines(benchmark::State& state) {
  // 11 lines around the tables and 3 per pose line: 10,918 pose lines and two timer lines
  // give 32,767.
  const std::string result = ConvertedResult(10918, 2);
  if (LineCount(result) != 32767) {
    state.SkipWithError(
        ("the generated result has " + std::to_string(LineCount(result)) + " lines").c_str());
    return;
  }
  ScriptedMessageService messages;
  MainWindow window(messages);
  OpenAndPaint(window);
  for (auto _ : state) {
    window.SetResultText(result);
    QApplication::processEvents();
  }
  state.counters["bytes"] = static_cast<double>(result.size());
}
BENCHMARK(BM_SetResult32767Lines)->Unit(benchmark::kMillisecond);

void BM_ReadResult32767Lines(benchmark::State& state) {
  const std::string result = ConvertedResult(10918, 2);
  ScriptedMessageService messages;
  MainWindow window(messages);
  window.SetResultText(result);
  for (auto _ : state) benchmark::DoNotOptimize(window.ResultText());
}
BENCHMARK(BM_ReadResult32767Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string option = kanbelogen::kOpenOption;
  if (argc == 2 && std::string(argv[1]).starts_with(option)) {
    return kanbelogen::OpenOneWindow(argc, argv, std::string(argv[1]).substr(option.size()));
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
