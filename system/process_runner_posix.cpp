#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <vector>

#include "system/interruption.h"
#include "system/process_runner.h"

extern char** environ;

namespace kanbelogen {
namespace {

/// Closes a descriptor once, when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

/// How long an interrupted program has to end after SIGTERM before it is killed.
constexpr std::chrono::seconds kStopWait{2};

/// Reads the program's output into outcome until its end. When an interruption is noted (wake
/// readable), the program's process group is sent SIGTERM, and SIGKILL after kStopWait, and the
/// outcome is killed. Given a watchdog, the program (its group, when it has one) is killed as soon
/// as the watchdog says so.
void ReadUntilEnd(int output, int wake, pid_t child, const std::optional<UploadWatchdog>& watchdog,
                  ProgramOutcome& outcome) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  Clock::time_point lastOutput = started;
  std::optional<Clock::time_point> stoppedAt;
  bool killedHard = false;
  char buffer[4096];
  for (;;) {
    if (wake >= 0 && !stoppedAt && InterruptingSignal() != 0) {
      kill(-child, SIGTERM);
      stoppedAt = Clock::now();
      outcome.killed = true;
    }
    if (watchdog && !stoppedAt) {
      const Clock::time_point now = Clock::now();
      const ProgramOutcome::Watchdog verdict =
          UploadWatchdogVerdict(*watchdog, outcome.output, now - started, now - lastOutput);
      if (verdict != ProgramOutcome::Watchdog::kNone) {
        kill(wake >= 0 ? -child : child, SIGKILL);
        stoppedAt = now;
        killedHard = true;
        MarkEndedByWatchdog(outcome, verdict, *watchdog);
      }
    }
    if (stoppedAt && !killedHard && Clock::now() - *stoppedAt > kStopWait) {
      kill(-child, SIGKILL);
      killedHard = true;
    }
    pollfd ready[2] = {{output, POLLIN, 0}, {wake, POLLIN, 0}};
    const nfds_t watched = wake >= 0 && !stoppedAt ? 2 : 1;
    // A stopped program is looked at until it has ended, a watched one on the watchdog's tick.
    int timeout = -1;
    if (stoppedAt) {
      timeout = 100;
    } else if (watchdog) {
      timeout = static_cast<int>(kUploadWatchdogTick.count());
    }
    const int count = poll(ready, watched, timeout);
    if (count < 0 && errno != EINTR) return;
    if (count <= 0 || ready[0].revents == 0) continue;
    const ssize_t bytes = read(output, buffer, sizeof buffer);
    if (bytes > 0) {
      outcome.output.append(buffer, static_cast<std::size_t>(bytes));
      lastOutput = Clock::now();
    } else if (bytes == 0 || (errno != EINTR && errno != EAGAIN)) {
      return;
    }
  }
}

}  // namespace

ProgramOutcome RunProgram(const ProgramCall& call, const std::optional<UploadWatchdog>& watchdog) {
  ProgramOutcome outcome;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    outcome.started = false;
    outcome.startError = errno;
    return outcome;
  }
  Descriptor readEnd(ends[0]);
  Descriptor writeEnd(ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDERR_FILENO);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(call.program.c_str()));
  for (const std::string& argument : call.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // Under an interruption guard the program gets a process group of its own, so that it and
  // whatever it starts can be stopped together when the guard notes an interruption (a SIGTERM
  // sent to this program alone reaches no child by itself).
  const int wake = InterruptionDescriptor();
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (wake >= 0) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t child = 0;
  const int error =
      posix_spawnp(&child, call.program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  writeEnd.Close();
  if (error != 0) {
    outcome.started = false;
    outcome.startError = error;
    return outcome;
  }

  ReadUntilEnd(readEnd.Get(), wake, child, watchdog, outcome);
  int status = 0;
  // An interrupted program may have closed its output and still not end: it gets kStopWait.
  const auto deadline = std::chrono::steady_clock::now() + kStopWait;
  for (;;) {
    const pid_t ended = waitpid(child, &status, outcome.killed ? WNOHANG : 0);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) {
      outcome.killed = true;
      return outcome;
    }
    if (ended == 0) {
      if (std::chrono::steady_clock::now() > deadline) kill(-child, SIGKILL);
      usleep(10000);
    }
  }
  if (WIFSIGNALED(status)) {
    outcome.killed = true;
  } else {
    outcome.exitCode = WEXITSTATUS(status);
  }
  return outcome;
}

}  // namespace kanbelogen
