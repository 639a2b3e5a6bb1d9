// The whole command as a user runs it: `kanbelogen convert [--wireless] --robot DIR - < script
// > result` on the longest generated script (32,767 lines, 2.8 MB), as a process from its start
// to its end: start-up, reading standard input, decoding, the INI file, the conversion and
// writing the result. Its median should stay under 50 ms. Timed in each iteration right after the
// process, so that all see the same load: the conversion and the writing of the same text in this
// process (`in_process`), and what any such process costs besides: starting the program
// (`start`), and reading and writing as many bytes (`copy`). `peak_rss` is the process's peak
// resident memory, `x_output` that as a multiple of the result's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "bench/child_process.h"
#include "bench/generated_script.h"
#include "bench/median.h"
#include "bench/scratch_folder.h"
#include "conversion/conversion.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

/// The robot folder with the generated script's calibration, and the script beside it; made
/// once per run and removed at exit.
const fs::path& BenchFolder() {
  static const fs::path folder = [] {
    const fs::path path = MakeScratchFolder("kanbelogen-bench-command");
    const RobotCalibration calibration = GeneratedScriptCalibration();
    std::ofstream ini(path / "robot.ini", std::ios::binary);
    ini << "[HomePosition]\r\n";
    for (int channel = 0; channel < kChannelCount; ++channel) {
      ini << "M" << channel << "=" << *calibration.home[channel] << "\r\n";
    }
    ini << "[Direction]\r\n";
    for (int channel = 0; channel < kChannelCount; ++channel) {
      ini << "M" << channel << "=" << *calibration.direction[channel] << "\r\n";
    }
    std::ofstream(path / "script.txt", std::ios::binary) << GeneratedScript(kLongestScriptLines);
    return path;
  }();
  return folder;
}

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

using Clock = std::chrono::steady_clock;

void BM_ConvertCommand(benchmark::State& state) {
  const ConversionMode mode =
      state.range(0) == 1 ? ConversionMode::kWireless : ConversionMode::kWired;
  const fs::path& folder = BenchFolder();
  ChildProgram command;
  command.path = KANBELOGEN_PROGRAM;
  command.arguments = {"convert", "--robot", folder.string(), "-"};
  if (mode == ConversionMode::kWireless)
    command.arguments.insert(command.arguments.begin() + 1, "--wireless");
  command.standardInput = (folder / "script.txt").string();
  command.standardOutput = (folder / "result.txt").string();
  // Where the process's time goes besides the conversion, timed beside it: the same program
  // started and ended with nothing to do (`start`), and the system's cat copying a file of the
  // result's size into another (`copy`: its start, the reading and the writing).
  ChildProgram start;
  start.path = KANBELOGEN_PROGRAM;
  start.arguments = {"--version"};
  ChildProgram copy;
  copy.path = "/bin/cat";
  copy.standardInput = (folder / "result.txt").string();
  copy.standardOutput = (folder / "copy.txt").string();
  const std::string script = FileText(folder / "script.txt");
  const RobotCalibration calibration = GeneratedScriptCalibration();
  const std::string expected = WriteResultText(ConvertMotion(script, calibration), mode);

  std::vector<double> seconds;
  std::vector<double> inProcessSeconds;
  std::vector<double> startSeconds;
  std::vector<double> copySeconds;
  long peakKilobytes = 0;
  for (auto _ : state) {
    const ChildRun run = RunToEnd(command);
    if (run.exitStatus != 0) {
      state.SkipWithError("the command failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds.push_back(run.seconds);
    if (run.peakKilobytes == 0) {
      state.SkipWithError("the command's peak memory cannot be told");
      return;
    }
    peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);

    const Clock::time_point begin = Clock::now();
    const std::string text = WriteResultText(ConvertMotion(script, calibration), mode);
    benchmark::DoNotOptimize(text.data());
    inProcessSeconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    startSeconds.push_back(RunToEnd(start).seconds);
    copySeconds.push_back(RunToEnd(copy).seconds);
  }
  if (FileText(folder / "result.txt") != expected) {
    state.SkipWithError("the command wrote another text than the conversion gives");
    return;
  }
  const double peakBytes = 1024.0 * static_cast<double>(peakKilobytes);
  state.counters["median"] = Median(seconds);
  state.counters["in_process"] = Median(inProcessSeconds);
  state.counters["start"] = Median(startSeconds);
  state.counters["copy"] = Median(copySeconds);
  state.counters["peak_rss"] = peakBytes;
  state.counters["out_bytes"] = static_cast<double>(expected.size());
  state.counters["x_output"] = peakBytes / static_cast<double>(expected.size());
}
BENCHMARK(BM_ConvertCommand)
    ->ArgName("wireless")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  // Before the benchmark holds the script and its results: see StartProgramLauncher.
  kanbelogen::StartProgramLauncher();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
