/*
 * Decides from avrdude's output so far and two elapsed times whether to end it, and records that
 * decision in the outcome; it keeps no clock and kills nothing itself.
 */
#include "arduino/upload_watchdog.h"

#include "arduino/avrdude_progress.h"

namespace kanbelogen {

ProgramOutcome::Watchdog UploadWatchdogVerdict(const UploadWatchdog& watchdog,
                                               std::string_view output,
                                               std::chrono::steady_clock::duration sinceStart,
                                               std::chrono::steady_clock::duration sinceOutput) {
  const bool writing = ReadAvrdudeProgress(output).has_value();
  // Tested before the silence, so when both limits are over without a bar the verdict is
  // kNoAnswer; once a bar has begun only silence matters.
  if (!writing && sinceStart >= watchdog.answer) return ProgramOutcome::Watchdog::kNoAnswer;
  if (sinceOutput >= watchdog.silence) return ProgramOutcome::Watchdog::kStalled;
  return ProgramOutcome::Watchdog::kNone;
}

void MarkEndedByWatchdog(ProgramOutcome& outcome, ProgramOutcome::Watchdog reason,
                         const UploadWatchdog& watchdog) {
  const std::chrono::milliseconds waited =
      reason == ProgramOutcome::Watchdog::kNoAnswer ? watchdog.answer : watchdog.silence;
  outcome.killed = true;
  outcome.watchdog = reason;
  // The cast drops fractions: 1500 ms is recorded as 1.
  outcome.watchdogSeconds =
      static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
}

}  // namespace kanbelogen
