// The conversion and the writing of the window's text in process, on generated scripts: pose
// lines of 20 fields with command and digital lines between them. A 256-line motion, all that a
// motion file loads, should convert and be written in under 0.1 ms; `per_line` shows how the time
// grows up to the longest script a conversion takes (32,767 lines). `convert` is the part of the
// time the conversion takes, the rest is the writing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/generated_script.h"
#include "conversion/conversion.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh result each time: the tables and the text are allocated, filled and freed in every
// iteration.
void BM_ConvertAndWrite(benchmark::State& state) {
  const int lineCount = static_cast<int>(state.range(0));
  const std::string script = GeneratedScript(lineCount);
  const RobotCalibration calibration = GeneratedScriptCalibration();
  const ConversionMode mode =
      state.range(1) == 1 ? ConversionMode::kWireless : ConversionMode::kWired;
  std::size_t outputSize = 0;
  double convertSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const ConversionResult result = ConvertMotion(script, calibration);
    const double converted = SecondsSince(start);
    const std::string text = WriteResultText(result, mode);
    const double seconds = SecondsSince(start);
    if (result.failure || result.playback.empty()) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(text.data());
    state.SetIterationTime(seconds);
    convertSeconds += converted;
    outputSize = text.size();
  }
  state.SetItemsProcessed(state.iterations() * lineCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(outputSize));
  // Seconds per script line, shown with its unit prefix (for example 800n is 800 ns).
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lineCount),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["convert"] =
      benchmark::Counter(convertSeconds, benchmark::Counter::kAvgIterations);
  state.counters["out_bytes"] = static_cast<double>(outputSize);
}

BENCHMARK(BM_ConvertAndWrite)
    ->ArgsProduct({{256, 4096, kLongestScriptLines}, {0, 1}})
    ->ArgNames({"lines", "wireless"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen

BENCHMARK_MAIN();
