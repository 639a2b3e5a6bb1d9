// `kanbelogen boards` as a user runs it, a process from its start to its end, on generated cores:
// 100,000 plain boards (a boards.txt of 1.1 million lines), and one board with 7 menus of 10
// choices each (2 KB, 10^7 combinations), beside the installed core for reference. Also
// `kanbelogen convert --board` of a choice of every menu of the 7 x 10 board, which reads the
// whole file and works out that one board. Counters: the median time and the peak resident
// memory of the process. The budgets: the 100,000 boards listed in under a second, the 7 x 10
// file in milliseconds, the memory growing with the file and never with the menus' product.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/median.h"
#include "bench/scratch_folder.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

/// A plain board as Debian's boards.txt declares an Uno-like one.
std::string PlainBoard(int index) {
  const std::string key = "board" + std::to_string(index);
  return key + ".name=Generated Board " + std::to_string(index) + "\n" + key + ".vid.0=0x2341\n" +
         key + ".pid.0=0x0043\n" + key + ".upload.tool=avrdude\n" + key +
         ".upload.protocol=arduino\n" + key + ".upload.maximum_size=32256\n" + key +
         ".upload.maximum_data_size=2048\n" + key + ".upload.speed=115200\n" + key +
         ".build.mcu=atmega328p\n" + key + ".build.f_cpu=16000000L\n" + key +
         ".build.board=AVR_UNO\n";
}

/// One board of 7 menus with 10 choices each, in 2 KB.
std::string SevenMenusOfTen() {
  std::string text = "x.name=X\nx.build.mcu=atmega328p\nx.build.f_cpu=16000000L\n";
  for (int menu = 0; menu < 7; ++menu) {
    for (int choice = 0; choice < 10; ++choice) {
      text += "x.menu.m" + std::to_string(menu) + ".c" + std::to_string(choice) + "=C" +
              std::to_string(choice) + "\n";
    }
  }
  return text;
}

/// A core folder holding boardsText as its boards.txt and an empty platform.txt.
fs::path GeneratedCore(const std::string& name, const std::string& boardsText) {
  const fs::path folder = MakeScratchFolder("kanbelogen-bench-boards-" + name);
  std::ofstream(folder / "boards.txt", std::ios::binary) << boardsText;
  std::ofstream(folder / "platform.txt", std::ios::binary) << "";
  std::ofstream(folder / "walk.msf", std::ios::binary) << ";walk\r\nS20\r\n0+10,1-20\r\n";
  return folder;
}

const fs::path& CoreFolder(int which) {
  static const fs::path plain = [] {
    std::string text;
    for (int board = 0; board < 100000; ++board) text += PlainBoard(board);
    return GeneratedCore("plain", text);
  }();
  static const fs::path menus = GeneratedCore("menus", SevenMenusOfTen());
  static const fs::path installed = "/usr/share/arduino/hardware/arduino/avr";
  return which == 0 ? plain : which == 1 ? menus : installed;
}

void Measure(benchmark::State& state, ChildProgram program) {
  std::vector<double> seconds;
  long peakKilobytes = 0;
  for (auto _ : state) {
    const ChildRun run = RunToEnd(program);
    if (run.exitStatus != 0) {
      state.SkipWithError("the command failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds.push_back(run.seconds);
    peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
  }
  state.counters["median"] = Median(seconds);
  state.counters["peak_rss"] = 1024.0 * static_cast<double>(peakKilobytes);
  state.counters["boards_txt"] = static_cast<double>(
      fs::file_size(fs::path(program.environment[0].substr(23)) / "boards.txt"));
}

/// The core: 0 the 100,000 plain boards, 1 the 7 x 10 menus, 2 the installed core.
void BM_BoardsCommand(benchmark::State& state) {
  const fs::path& core = CoreFolder(static_cast<int>(state.range(0)));
  ChildProgram program;
  program.path = KANBELOGEN_PROGRAM;
  program.arguments = {"boards"};
  if (state.range(1) == 1) program.arguments.push_back("--json");
  program.environment = {"KANBELOGEN_ARDUINO_AVR=" + core.string()};
  Measure(state, program);
}
BENCHMARK(BM_BoardsCommand)
    ->ArgNames({"core", "json"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_ConvertForAChoiceOfEveryMenu(benchmark::State& state) {
  const fs::path& core = CoreFolder(1);
  ChildProgram program;
  program.path = KANBELOGEN_PROGRAM;
  program.arguments = {"convert", "--no-robot", "--board",
                       "x:m0=c9,m1=c8,m2=c7,m3=c6,m4=c5,m5=c4,m6=c3", (core / "walk.msf").string()};
  program.environment = {"KANBELOGEN_ARDUINO_AVR=" + core.string()};
  Measure(state, program);
}
BENCHMARK(BM_ConvertForAChoiceOfEveryMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  // Before the benchmark holds the generated files: see StartProgramLauncher.
  kanbelogen::StartProgramLauncher();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
