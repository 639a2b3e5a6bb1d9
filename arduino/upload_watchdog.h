#pragma once

#include <chrono>
#include <string_view>

#include "arduino/tool_failure.h"

namespace kanbelogen {

/// How long a runner waits for avrdude, which writes the board, before it ends it.
struct UploadWatchdog {
  /// From avrdude's start until it begins to write the flash: a board that answers has by then;
  /// one that does not is told after this, not after avrdude's own tries (about a minute).
  std::chrono::milliseconds answer = std::chrono::seconds(6);
  /// With nothing written on its output: an avrdude that hangs (it has been seen to spin after
  /// closing the port) is ended after this.
  std::chrono::milliseconds silence = std::chrono::seconds(20);
};

/// How often a runner looks at a running avrdude for its watchdog.
inline constexpr std::chrono::milliseconds kUploadWatchdogTick{100};

/// Why watchdog ends an avrdude now that has written output so far, started sinceStart ago and
/// last wrote sinceOutput ago: kNoAnswer once `answer` is over without a bar begun (no
/// ReadAvrdudeProgress), else kStalled once it has written nothing for `silence`; kNone while it
/// may go on.
ProgramOutcome::Watchdog UploadWatchdogVerdict(const UploadWatchdog& watchdog,
                                               std::string_view output,
                                               std::chrono::steady_clock::duration sinceStart,
                                               std::chrono::steady_clock::duration sinceOutput);

/// Marks outcome as the outcome of an avrdude that watchdog ended for reason: killed, with the
/// reason and the whole seconds waited, as ClassifyFailure tells them. REQUIRES: reason is not
/// kNone.
void MarkEndedByWatchdog(ProgramOutcome& outcome, ProgramOutcome::Watchdog reason,
                         const UploadWatchdog& watchdog);

}  // namespace kanbelogen
