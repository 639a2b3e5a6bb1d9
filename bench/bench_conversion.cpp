// Conversion speed on generated scripts: pose lines of 20 fields with command and digital lines
// between them. Time per line should stay flat from 256 to 32,767 lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/conversion.h"

namespace kanbelogen {
namespace {

/// A script of exactly `lineCount` lines (no end line): every fourth line a command line, every
/// eighth a digital line, the rest pose lines setting all 20 channels.
std::string GeneratedScript(int lineCount) {
  std::string script = ";generated\r\n";
  for (int index = 1; index < lineCount; ++index) {
    if (index % 8 == 0) {
      script.append("D0=").append(std::to_string(index % 2)).append(",D3=1");
    } else if (index % 4 == 0) {
      script.append("S").append(std::to_string(index % 40));
      script.append(",W").append(std::to_string(index % 500));
    } else {
      for (int channel = 0; channel < kChannelCount; ++channel) {
        if (channel > 0) script += ',';
        script += std::to_string(channel);
        script += (index + channel) % 3 == 0 ? '-' : '+';
        script += std::to_string((index * 7 + channel * 13) % 90);
      }
    }
    if (index + 1 < lineCount) script += "\r\n";
  }
  return script;
}

RobotCalibration BenchCalibration() {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel].emplace(channel % 5 == 0 ? std::string_view("90.5") : "90");
    calibration.direction[channel].emplace(1, channel % 2 == 0 ? '+' : '-');
  }
  return calibration;
}

void SetCounters(benchmark::State& state, int lineCount, const std::string& script) {
  state.SetItemsProcessed(state.iterations() * lineCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
  // Seconds per script line, shown with its unit prefix (for example 800n is 800 ns).
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lineCount),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A fresh result each time: the tables are allocated, filled and freed in every iteration.
void BM_ConvertMotion(benchmark::State& state) {
  const int lineCount = static_cast<int>(state.range(0));
  const std::string script = GeneratedScript(lineCount);
  const RobotCalibration calibration = BenchCalibration();
  const ConversionMode mode =
      state.range(1) == 1 ? ConversionMode::kWireless : ConversionMode::kWired;
  for (auto _ : state) {
    ConversionResult result = ConvertMotion(script, calibration, mode);
    if (result.failure || result.playback.empty()) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(result);
  }
  SetCounters(state, lineCount, script);
}

BENCHMARK(BM_ConvertMotion)
    ->ArgsProduct({{256, 4096, 32767}, {0, 1}})
    ->ArgNames({"lines", "wireless"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen

BENCHMARK_MAIN();
