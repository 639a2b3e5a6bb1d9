// Taking in a robot folder on the machine's file system: listing, sorting, recognising the motion
// files, reading the calibration and loading the first motion file. A folder of 40,000 files
// should stay well under one second; a folder whose INI file is the largest taken (just under
// 1 MiB, the calibration at its end) under 50 ms. `kanbelogen check` on the folder of 40,000
// files, which converts each of its 30,000 motion files in both modes and writes a line for it,
// should take under 0.5 s as a process, from its start to its end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/child_process.h"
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
