// Conversion speed on generated scripts: pose lines of 20 fields with command and digital lines
// between them. Each iteration converts the script and then times a memcpy of as many bytes as the
// result text holds, the floor no conversion can go below; `x_memcpy` says how many such copies
// one conversion takes (the target is below 50). Time per line (`per_line`) should stay within
// 1.5x from 256 to 32,767 lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/generated_script.h"
#include "conversion/conversion.h"

namespace kanbelogen {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The reference: seconds per memcpy of `size` bytes from one buffer already in memory and in the
/// cache to another, the fastest way to produce that many bytes of output.
class CopyReference {
 public:
  explicit CopyReference(std::size_t size) : from_(size, 'x'), to_(size, 'y') {}

  double SecondsPerCopy() {
    constexpr int kCopies = 4;
    Copy();  // brings both buffers back into the cache after the conversion
    const Clock::time_point start = Clock::now();
    for (int copy = 0; copy < kCopies; ++copy) Copy();
    return SecondsSince(start) / kCopies;
  }

 private:
  void Copy() {
    std::memcpy(to_.data(), from_.data(), to_.size());
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
  }

  std::vector<char> from_;
  std::vector<char> to_;
};

// A fresh result each time: the result text and the tables are allocated, filled and freed in
// every iteration. The reference copies are timed right after each conversion, so that both see
// the same load on the machine.
void BM_ConvertMotion(benchmark::State& state) {
  const int lineCount = static_cast<int>(state.range(0));
  const std::string script = GeneratedScript(lineCount);
  const RobotCalibration calibration = GeneratedScriptCalibration();
  const ConversionMode mode =
      state.range(1) == 1 ? ConversionMode::kWireless : ConversionMode::kWired;
  const std::size_t outputSize = ConvertMotion(script, calibration, mode).resultText.size();
  CopyReference reference(outputSize);
  double convertSeconds = 0.0;
  double copySeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    ConversionResult result = ConvertMotion(script, calibration, mode);
    const double seconds = SecondsSince(start);
    if (result.failure || result.playback.empty()) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(result);
    state.SetIterationTime(seconds);
    convertSeconds += seconds;
    copySeconds += reference.SecondsPerCopy();
  }
  state.SetItemsProcessed(state.iterations() * lineCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(outputSize));
  // Seconds per script line, shown with its unit prefix (for example 800n is 800 ns).
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lineCount),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Seconds per memcpy of the result text, and how many such copies one conversion takes.
  state.counters["memcpy"] = benchmark::Counter(copySeconds, benchmark::Counter::kAvgIterations);
  state.counters["x_memcpy"] = copySeconds > 0.0 ? convertSeconds / copySeconds : 0.0;
  state.counters["out_bytes"] = static_cast<double>(outputSize);
}

BENCHMARK(BM_ConvertMotion)
    ->ArgsProduct({{256, 4096, kLongestScriptLines}, {0, 1}})
    ->ArgNames({"lines", "wireless"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen

BENCHMARK_MAIN();
