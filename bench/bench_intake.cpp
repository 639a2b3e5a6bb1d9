// Taking in a robot folder on the machine's file system: listing, sorting, recognising the motion
// files, reading the calibration and loading the first motion file. A folder of 40,000 files
// should stay well under one second; a folder whose INI file is the largest taken (just under
// 1 MiB, the calibration at its end) under 50 ms. `kanbelogen check` on the folder of 40,000
// files, which converts each of its 30,000 motion files in both modes and writes a line for it,
// should take under 0.5 s as a process, from its start to its end. A tree of 100 robot folders of
// 200 motion files each (the example motions), checked with one `kanbelogen check` per folder as a
// script over a robot collection would, should take under 0.3 s in all.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "bench/child_process.h"
#include "bench/median.h"
#include "bench/scratch_folder.h"
#include "robot/folder_intake.h"
#include "robot/motion_loading.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr int kFolderFiles = 40000;

std::string Calibration() {
  std::string text = "[HomePosition]\r\n";
  for (int k = 0; k < kChannelCount; ++k) text += "M" + std::to_string(k) + "=90\r\n";
  text += "[Direction]\r\n";
  for (int k = 0; k < kChannelCount; ++k) text += "M" + std::to_string(k) + "=+\r\n";
  return text;
}

// The folder is made once per run and removed at exit: three quarters motion files, the rest
// other files, and one INI file among them.
const fs::path& BenchFolder() {
  static const fs::path folder = [] {
    const fs::path path = MakeScratchFolder("kanbelogen-bench-intake");
    const std::string motion = ";bench\r\nS10\r\n0+0,1+0,2+0\r\nW100\r\nE\r\n";
    for (int i = 0; i < kFolderFiles - 1; ++i) {
      const std::string name = "motion" + std::to_string(i) + (i % 4 == 3 ? ".txt" : ".msf");
      std::ofstream(path / name, std::ios::binary) << motion;
    }
    std::ofstream(path / "robot.ini", std::ios::binary) << Calibration();
    return path;
  }();
  return folder;
}

void BM_TakeInFolderOf40000Files(benchmark::State& benchState) {
  const std::u8string folder = BenchFolder().u8string();
  const std::vector<std::string> drop = {std::string(folder.begin(), folder.end())};
  FolderIntake intake;
  std::string firstMotion;
  for (auto _ : benchState) {
    intake = TakeInRobotFolder(drop, intake.calibration, RealFileSystem());
    if (intake.motions.empty()) break;
    firstMotion = ReadMotionFile(RealFileSystem(), intake.motions.front().path).text;
    benchmark::DoNotOptimize(firstMotion.data());
  }
  if (intake.failure || intake.motions.size() != 30000 || firstMotion.empty()) {
    benchState.SkipWithError("the bench folder was not taken in as expected");
  }
  benchState.counters["listed"] = static_cast<double>(intake.motions.size());
}
BENCHMARK(BM_TakeInFolderOf40000Files)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CheckFolderOf40000Files(benchmark::State& benchState) {
  ChildProgram check;
  check.path = KANBELOGEN_PROGRAM;
  check.arguments = {"check", BenchFolder().string()};
  for (auto _ : benchState) {
    const ChildRun run = RunToEnd(check);
    // Every motion file fits the board, so check ends with 0.
    if (run.exitStatus != 0) {
      benchState.SkipWithError("check failed on the bench folder");
      return;
    }
    benchState.SetIterationTime(run.seconds);
  }
}
BENCHMARK(BM_CheckFolderOf40000Files)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

constexpr int kTreeFolders = 100;
constexpr int kMotionsPerFolder = 200;

/// The example motions' bytes, as a robot folder holds them (Shift-JIS).
std::vector<std::string> ExampleMotions() {
  std::vector<std::string> motions;
  for (const auto& entry : fs::directory_iterator(KANBELOGEN_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".msf") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    motions.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return motions;
}

// The tree is made once per run and removed at exit: each folder holds the examples' INI file and
// the example motions in turn.
const fs::path& BenchTree() {
  static const fs::path tree = [] {
    const fs::path path = MakeScratchFolder("kanbelogen-bench-check-tree");
    const std::vector<std::string> motions = ExampleMotions();
    for (int folder = 0; folder < kTreeFolders; ++folder) {
      const fs::path robot = path / ("robot" + std::to_string(folder));
      fs::create_directories(robot);
      fs::copy_file(fs::path(KANBELOGEN_EXAMPLES_DIR) / "kanbelo.ini", robot / "kanbelo.ini");
      for (int motion = 0; motion < kMotionsPerFolder; ++motion) {
        std::ofstream(robot / ("motion" + std::to_string(motion) + ".msf"), std::ios::binary)
            << motions[static_cast<std::size_t>(motion) % motions.size()];
      }
    }
    return path;
  }();
  return tree;
}

void BM_CheckTreeOf100RobotFolders(benchmark::State& benchState) {
  std::vector<ChildProgram> checks;
  for (int folder = 0; folder < kTreeFolders; ++folder) {
    ChildProgram& check = checks.emplace_back();
    check.path = KANBELOGEN_PROGRAM;
    check.arguments = {"check", (BenchTree() / ("robot" + std::to_string(folder))).string()};
  }
  std::vector<double> seconds;
  for (auto _ : benchState) {
    double tree = 0.0;
    for (const ChildProgram& check : checks) {
      const ChildRun run = RunToEnd(check);
      // Every example motion fits the board, so check ends with 0.
      if (run.exitStatus != 0) {
        benchState.SkipWithError("check failed on a folder of the tree");
        return;
      }
      tree += run.seconds;
    }
    benchState.SetIterationTime(tree);
    seconds.push_back(tree);
  }
  benchState.counters["median"] = Median(seconds);
  benchState.counters["per_file"] = Median(seconds) / (kTreeFolders * kMotionsPerFolder);
}
BENCHMARK(BM_CheckTreeOf100RobotFolders)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_TakeInFolderWithTheLargestIniFile(benchmark::State& benchState) {
  const fs::path path = MakeScratchFolder("kanbelogen-bench-intake-ini");
  std::string ini;
  const std::string calibration = Calibration();
  const std::string comment = "; padding line of a robot's settings file\r\n";
  while (ini.size() + comment.size() + calibration.size() < 1024 * 1024) ini += comment;
  std::ofstream(path / "robot.ini", std::ios::binary) << ini + calibration;
  std::ofstream(path / "walk.msf", std::ios::binary) << ";walk\r\nS10\r\n0+10\r\nE\r\n";

  const std::u8string folder = path.u8string();
  const std::vector<std::string> drop = {std::string(folder.begin(), folder.end())};
  FolderIntake intake;
  for (auto _ : benchState) {
    intake = TakeInRobotFolder(drop, RobotCalibration{}, RealFileSystem());
    benchmark::DoNotOptimize(ReadMotionFile(RealFileSystem(), intake.motions.front().path));
  }
  if (intake.failure || intake.calibration.direction[19] != "+") {
    benchState.SkipWithError("the folder was not taken in as expected");
  }
}
BENCHMARK(BM_TakeInFolderWithTheLargestIniFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen
