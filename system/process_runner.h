#pragma once

#include <optional>

#include "arduino/program_call.h"
#include "arduino/tool_failure.h"
#include "arduino/upload_watchdog.h"

namespace kanbelogen {

/// Runs call to its end and returns how it ended. The arguments reach the program as a list,
/// never through a shell; the program is looked up on PATH when its name has no "/". Standard
/// input reads as empty; standard output and standard error are collected together, in the
/// order the program wrote them. While an InterruptionGuard lives, the program runs in a process
/// group of its own, which an interruption stops (SIGTERM, SIGKILL two seconds later); its
/// outcome is then killed. Given a watchdog (avrdude writing a board), the program is killed as
/// soon as UploadWatchdogVerdict says, and its outcome tells why (MarkEndedByWatchdog).
ProgramOutcome RunProgram(const ProgramCall& call,
                          const std::optional<UploadWatchdog>& watchdog = std::nullopt);

}  // namespace kanbelogen
