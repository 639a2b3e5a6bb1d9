/*
 * Runs programs as child processes and times them, to their end or until a certain line appears on
 * their standard error. Once StartProgramLauncher has run, RunToEnd sends the program over a
 * socket to the launcher, which calls RunHere and sends the ChildRun back; without a launcher
 * RunToEnd calls RunHere itself. SecondsUntilErrorLine starts its program from this process in
 * either case. Both ways meet in Start and Wait, so a process that was started is waited for
 * before the result is returned.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

// POSIX leaves this declaration to the program; it stands outside the namespace to name the C
// library's variable.
extern char** environ;

namespace kanbelogen {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// This process's environment with the program's variables added, a later entry replacing an
/// earlier one of the same name.
std::vector<std::string> EnvironmentOf(const ChildProgram& program) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const std::string& added : program.environment) {
    // The '=' stays in name, so an added PATH=/x replaces PATH=/bin but leaves PATHEXT=.exe alone.
    const std::string name = added.substr(0, added.find('=') + 1);
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(name); });
    entries.push_back(added);
  }
  return entries;
}

// The list ends with a null pointer, as argv and envp must. The pointers lead into texts, which
// has to stay alive and unchanged until the spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

/// Starts program with standard error on errorFd (or the null device when -1); the process id,
/// or -1.
pid_t Start(const ChildProgram& program, int errorFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, program.standardInput.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, program.standardOutput.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errorFd >= 0) {
    // The copy on descriptor 2 does not take over the pipe's close-on-exec flag, so it survives
    // the exec while errorFd itself closes.
    posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  std::vector<std::string> argumentTexts{program.path};
  argumentTexts.insert(argumentTexts.end(), program.arguments.begin(), program.arguments.end());
  std::vector<std::string> environmentTexts = EnvironmentOf(program);
  std::vector<char*> arguments = Pointers(argumentTexts);
  std::vector<char*> environment = Pointers(environmentTexts);
  pid_t pid = -1;
  // Returns an error number instead of setting errno, and does not search PATH.
  const int failed = posix_spawn(&pid, program.path.c_str(), &actions, nullptr, arguments.data(),
                                 environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

/// Waits for pid's end; its exit status (-1 when it did not exit), and its peak memory.
int Wait(pid_t pid, long& peakKilobytes) {
  int status = 0;
  struct rusage usage {};
  // A signal can interrupt the wait; without another try the child would stay uncollected.
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return -1;
  }
  peakKilobytes = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Reads from fd until a line starts with lineStart; false at the end of the stream first.
bool ReadUntilLine(int fd, std::string_view lineStart) {
  // Holds the unfinished last line between reads, since a read may end in the middle of one. A
  // last line without a newline is not compared.
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(count));
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      if (std::string_view(pending).substr(0, end).starts_with(lineStart)) return true;
      pending.erase(0, end + 1);
    }
  }
}

// This process's resident memory now, in kilobytes; 0 when the system does not tell it.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // Skips the six characters of the label and stops at the unit: "VmRSS:   5120 kB" gives 5120.
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  }
  return 0;
}

ChildRun RunHere(const ChildProgram& program) {
  ChildRun run;
  const long ownKilobytes = ResidentKilobytes();
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(program, -1);
  if (pid < 0) return run;
  run.exitStatus = Wait(pid, run.peakKilobytes);
  run.seconds = SecondsSince(start);
  // With 40000 kB held here, a reported peak of 40000 may be this process's own and becomes 0;
  // 65000 is kept whole.
  if (run.peakKilobytes <= ownKilobytes) run.peakKilobytes = 0;
  return run;
}

// The benchmark's end of the launcher's socket; -1 while there is no launcher.
int launcherSocket = -1;

// One write may take part of the data; the loop sends the rest.
bool SendBytes(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t count = write(fd, at, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    at += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

bool ReceiveBytes(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t count = read(fd, at, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    at += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

// The count, then each text's length and bytes, in this machine's own layout: the receiver is a
// fork of the same program.
bool SendTexts(int fd, const std::vector<std::string>& texts) {
  const std::size_t count = texts.size();
  if (!SendBytes(fd, &count, sizeof count)) return false;
  for (const std::string& text : texts) {
    const std::size_t size = text.size();
    if (!SendBytes(fd, &size, sizeof size) || !SendBytes(fd, text.data(), size)) return false;
  }
  return true;
}

std::optional<std::vector<std::string>> ReceiveTexts(int fd) {
  std::size_t count = 0;
  if (!ReceiveBytes(fd, &count, sizeof count)) return std::nullopt;
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    std::size_t size = 0;
    if (!ReceiveBytes(fd, &size, sizeof size)) return std::nullopt;
    text.resize(size);
    if (!ReceiveBytes(fd, text.data(), size)) return std::nullopt;
  }
  return texts;
}

// A program travels as three lists of texts: its path and files, its arguments, its
// environment.
bool SendProgram(int fd, const ChildProgram& program) {
  return SendTexts(fd, {program.path, program.standardInput, program.standardOutput}) &&
         SendTexts(fd, program.arguments) && SendTexts(fd, program.environment);
}

// Reads the lists in the order of SendProgram; a new field of ChildProgram has to be added to
// both.
std::optional<ChildProgram> ReceiveProgram(int fd) {
  const auto files = ReceiveTexts(fd);
  if (!files || files->size() != 3) return std::nullopt;
  auto arguments = ReceiveTexts(fd);
  auto environment = ReceiveTexts(fd);
  if (!arguments || !environment) return std::nullopt;
  ChildProgram program;
  program.path = (*files)[0];
  program.standardInput = (*files)[1];
  program.standardOutput = (*files)[2];
  program.arguments = std::move(*arguments);
  program.environment = std::move(*environment);
  return program;
}

// The launcher runs each program it is sent and sends back how it went, until the benchmark's
// end of the socket closes.
[[noreturn]] void ServeLaunches(int fd) {
  while (const std::optional<ChildProgram> program = ReceiveProgram(fd)) {
    const ChildRun run = RunHere(*program);
    if (!SendBytes(fd, &run, sizeof run)) break;
  }
  // Leaves out the exit handlers and buffered output that fork copied from the benchmark, which
  // still has its own.
  _exit(0);
}

}  // namespace

void StartProgramLauncher() {
  int ends[2];
  // Close-on-exec keeps both ends out of the measured programs. On failure launcherSocket stays -1
  // and RunToEnd works without a launcher.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    // Were this copy left open, the launcher would not see the end of the stream when the
    // benchmark ends.
    close(ends[0]);
    ServeLaunches(ends[1]);
  }
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return;
  }
  launcherSocket = ends[0];
}

ChildRun RunToEnd(const ChildProgram& program) {
  if (launcherSocket < 0) return RunHere(program);
  ChildRun run;
  if (!SendProgram(launcherSocket, program) || !ReceiveBytes(launcherSocket, &run, sizeof run)) {
    // A fresh one, since a broken transfer may have filled run in part.
    return ChildRun{};
  }
  return run;
}

std::optional<double> SecondsUntilErrorLine(const ChildProgram& program,
                                            std::string_view lineStart) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(program, pipeEnds[1]);
  // The child has its own copy of the write end; one kept open here would keep the read below from
  // ending with the child.
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  const bool seen = ReadUntilLine(pipeEnds[0], lineStart);
  // Taken before the kill and the wait, which are no part of the start.
  const double seconds = SecondsSince(start);
  // Also right when the program has ended by itself: its id is not reused until Wait collects it.
  kill(pid, SIGKILL);
  close(pipeEnds[0]);
  long ignored = 0;
  Wait(pid, ignored);
  if (!seen) return std::nullopt;
  return seconds;
}

}  // namespace kanbelogen
