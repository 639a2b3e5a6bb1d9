// Taking in a robot folder of 40,000 files on the machine's file system: listing, sorting,
// recognising the motion files, reading the calibration and loading the first motion file. The
// whole intake should stay well under one second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "robot/folder_intake.h"
#include "robot/recording_intake_window.h"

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

fs::path BenchFolderPath() {
  return fs::temp_directory_path() / "kanbelogen-bench-intake";
}

void RemoveBenchFolder() {
  std::error_code ignored;
  fs::remove_all(BenchFolderPath(), ignored);
}

// The folder is made once per run and removed at exit: three quarters motion files, the rest
// other files, and one INI file among them.
const fs::path& BenchFolder() {
  static const fs::path folder = [] {
    const fs::path path = BenchFolderPath();
    fs::remove_all(path);
    fs::create_directories(path);
    const std::string motion = ";bench\r\nS10\r\n0+0,1+0,2+0\r\nW100\r\nE\r\n";
    for (int i = 0; i < kFolderFiles - 1; ++i) {
      const std::string name = "motion" + std::to_string(i) + (i % 4 == 3 ? ".txt" : ".msf");
      std::ofstream(path / name, std::ios::binary) << motion;
    }
    std::ofstream(path / "robot.ini", std::ios::binary) << Calibration();
    std::atexit(RemoveBenchFolder);
    return path;
  }();
  return folder;
}

void BM_TakeInFolderOf40000Files(benchmark::State& benchState) {
  const std::u8string folder = BenchFolder().u8string();
  const std::vector<std::string> drop = {std::string(folder.begin(), folder.end())};
  RobotFolderState state;
  RecordingIntakeWindow window(state, RealFileSystem());
  for (auto _ : benchState) {
    TakeInRobotFolder(drop, state, window, RealFileSystem());
    benchmark::DoNotOptimize(window.motionText.data());
  }
  if (!window.messages.empty() || window.list.size() != 30000 || window.motionText.empty()) {
    benchState.SkipWithError("the bench folder was not taken in as expected");
  }
  benchState.counters["listed"] = static_cast<double>(window.list.size());
}
BENCHMARK(BM_TakeInFolderOf40000Files)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace kanbelogen
