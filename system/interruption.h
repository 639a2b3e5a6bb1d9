#pragma once

// Ctrl+C, SIGTERM and SIGHUP during a board job on the terminal: instead of ending the program
// at once, which would leave the job's folders behind and its running program on, they are
// noted; the running program is stopped, the job ends as cancelled, and the program cleans up
// and then ends by the same signal. Each system has its own implementation:
// interruption_posix.cpp and interruption_windows.cpp.

namespace kanbelogen {

/// While one lives, the interruptions of the terminal are noted instead of ending the program;
/// the handling from before comes back when it goes. One at a time.
class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;
};

/// The signal that interrupted (SIGINT, SIGTERM, SIGHUP; on Windows SIGINT for Ctrl+C and
/// Ctrl+Break, SIGTERM when the console closes), or 0 while none has. It stays noted once a
/// guard has gone, until the next guard.
int InterruptingSignal();

/// A descriptor that becomes readable once an interruption is noted, for a wait on a running
/// program's output to wake; -1 where the system has none (Windows) or no guard lives.
int InterruptionDescriptor();

/// Ends this program by signal, as the default handling of the signal would, so that a shell
/// that started it sees it stopped; returns only where the system ends programs otherwise
/// (Windows).
void EndBySignal(int signal);

}  // namespace kanbelogen
