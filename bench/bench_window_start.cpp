// Starting the window as a user does, measured as processes: `kanbelogen` without arguments,
// which runs the window program in its place, from its start until the main window's first
// picture is handed to the platform (offscreen). The reference, started in each iteration right
// after it so that both see the same load, is empty_qt_window: a Qt Widgets program that shows an
// empty window of the same size. `x_empty` is the main window's median start as a multiple of
// the reference's median (the target is at most 1.5). `x_text` measures it against the same program
// showing one line of Japanese text instead: the share of the start that is not the font system's
// (fontconfig's set-up, opening the CJK font, shaping), which every window with Japanese text
// pays.
//
// Where the start goes is shown by two more counters: `window_program`, the window program
// started directly instead of through kanbelogen (the difference is the hop from one program to
// the other), and `qt_libraries`, the empty window's program run with --exit, which ends before
// it makes its QApplication: starting and ending a process that loads Qt's libraries, most of
// which every Qt program pays before its first line runs.
//
// The moment of the first picture is read from Qt's own painting log (the category
// qt.widgets.painting), which every Qt Widgets program writes to standard error when asked; the
// programs are killed at that moment.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/child_process.h"
#include "bench/median.h"

namespace kanbelogen {
namespace {

/// The log line of a top-level window's first flush to the platform.
constexpr std::string_view kFirstFlush = "qt.widgets.painting: Flushing top level";

ChildProgram WindowProgram(const char* path, std::vector<std::string> arguments = {}) {
  ChildProgram program;
  program.path = path;
  program.arguments = std::move(arguments);
  program.environment = {"QT_QPA_PLATFORM=offscreen", "QT_LOGGING_RULES=qt.widgets.painting=true"};
  return program;
}

void BM_StartMainWindow(benchmark::State& state) {
  const ChildProgram mainWindow = WindowProgram(KANBELOGEN_PROGRAM);
  const ChildProgram emptyWindow = WindowProgram(EMPTY_QT_WINDOW_PROGRAM);
  const ChildProgram textWindow = WindowProgram(EMPTY_QT_WINDOW_PROGRAM, {"--text"});
  const ChildProgram windowProgram = WindowProgram(KANBELOGEN_WINDOW_PROGRAM);
  const ChildProgram qtLibraries = WindowProgram(EMPTY_QT_WINDOW_PROGRAM, {"--exit"});
  std::vector<double> seconds;
  std::vector<double> emptySeconds;
  std::vector<double> textSeconds;
  std::vector<double> windowProgramSeconds;
  std::vector<double> qtLibrariesSeconds;
  for (auto _ : state) {
    const std::optional<double> started = SecondsUntilErrorLine(mainWindow, kFirstFlush);
    const std::optional<double> empty = SecondsUntilErrorLine(emptyWindow, kFirstFlush);
    const std::optional<double> text = SecondsUntilErrorLine(textWindow, kFirstFlush);
    const std::optional<double> direct = SecondsUntilErrorLine(windowProgram, kFirstFlush);
    if (!started || !empty || !text || !direct) {
      state.SkipWithError("a program ended before it showed its window");
      return;
    }
    const ChildRun loaded = RunToEnd(qtLibraries);
    if (loaded.exitStatus != 0) {
      state.SkipWithError("the empty window's program failed with --exit");
      return;
    }
    state.SetIterationTime(*started);
    seconds.push_back(*started);
    emptySeconds.push_back(*empty);
    textSeconds.push_back(*text);
    windowProgramSeconds.push_back(*direct);
    qtLibrariesSeconds.push_back(loaded.seconds);
  }
  state.counters["median"] = Median(seconds);
  state.counters["empty_window"] = Median(emptySeconds);
  state.counters["text_window"] = Median(textSeconds);
  state.counters["window_program"] = Median(windowProgramSeconds);
  state.counters["qt_libraries"] = Median(qtLibrariesSeconds);
  state.counters["x_empty"] = Median(seconds) / Median(emptySeconds);
  state.counters["x_text"] = Median(seconds) / Median(textSeconds);
}
BENCHMARK(BM_StartMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace kanbelogen

BENCHMARK_MAIN();
