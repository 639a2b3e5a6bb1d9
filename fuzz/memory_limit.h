#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace kanbelogen::fuzz {

/// The peak resident memory a fuzz target may reach, in MiB (fuzz/CMakeLists.txt gives it, and
/// gives libFuzzer the same figure as the limit of any one allocation).
inline constexpr long kMemoryLimitMb = KANBELOGEN_FUZZ_MEMORY_LIMIT_MB;

/// Ends the run with a report on stderr once the process's peak resident memory exceeds
/// kMemoryLimitMb; libFuzzer then saves the input that was running as a crash artefact.
/// Each target calls it after every input, on the fuzzing thread: libFuzzer's own limit is a
/// thread of its own, whose start-up allocations would fall inside whichever inputs it
/// happened to overlap, so that runs of one seed would try different inputs.
/// Not instrumented for coverage (nor inlined into what is): the memory a process takes varies a
/// little from run to run, and libFuzzer would learn the figures compared here and write them
/// into its next inputs.
__attribute__((noinline, no_sanitize("coverage"))) inline void CheckMemoryLimit() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return;
  const long peakMb = usage.ru_maxrss / 1024;
  if (peakMb <= kMemoryLimitMb) return;
  std::fprintf(stderr,
               "out of memory: the target's peak resident memory is %ld MiB, over %ld MiB\n",
               peakMb, kMemoryLimitMb);
  std::abort();
}

}  // namespace kanbelogen::fuzz
