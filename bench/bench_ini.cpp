// Forty KeyReadF reads of a robot's calibration, each read taking in the whole INI file (the
// folder intake reads the file once: bench_intake); and motion files up to 8 MiB are decoded
// from Shift-JIS. Targets: the forty reads of a robot's INI file within 5 ms, of the largest INI
// file taken (1 MiB) within 200 ms, and the decoding of 8 MiB of Japanese Shift-JIS text within
// 100 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "robot/cls_ini_set.h"
#include "robot/code_page.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

std::string RobotIniText(std::size_t paddingBytes) {
  std::string text = "; カンベロ設定ファイル\r\n";
  while (text.size() < paddingBytes) text += "; ホームポジションと回転方向の説明行です。\r\n";
  text += "[HomePosition]\r\n";
  for (int channel = 0; channel < 20; ++channel) {
    text += "M" + std::to_string(channel) + "=" + std::to_string(80 + channel) + "\r\n";
  }
  text += "[Direction]\r\n";
  for (int channel = 0; channel < 20; ++channel) text += "M" + std::to_string(channel) + "=+\r\n";
  return EncodeFileText(text, TextEncoding::kShiftJis);
}

void ReadCalibration(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "kanbelogen-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path iniPath = fs::path(pattern) / "robot.ini";
  {
    const std::string bytes = RobotIniText(static_cast<std::size_t>(state.range(0)));
    std::ofstream(iniPath, std::ios::binary).write(bytes.data(), bytes.size());
  }
  clsIniSet iniSet(RealFileSystem(), pattern);
  for (auto _ : state) {
    for (const char* section : {"HomePosition", "Direction"}) {
      for (int channel = 0; channel < 20; ++channel) {
        std::string value;
        iniSet.KeyReadF(section, "M" + std::to_string(channel), value, iniPath.string());
        benchmark::DoNotOptimize(value);
      }
    }
  }
  fs::remove_all(pattern);
}
BENCHMARK(ReadCalibration)->Arg(2 * 1024)->Arg(1000 * 1024)->Unit(benchmark::kMillisecond);

void DecodeShiftJisMotionFile(benchmark::State& state) {
  std::string text;
  while (text.size() < 8 * 1024 * 1024) text += "' 右腕を上げるポーズ、ｽﾋﾟｰﾄﾞ 3\r\nP,90,45,30\r\n";
  const std::string bytes = EncodeFileText(text, TextEncoding::kShiftJis);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeFileText(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DecodeShiftJisMotionFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen
