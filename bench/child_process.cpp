#include "bench/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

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
    const std::string name = added.substr(0, added.find('=') + 1);
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(name); });
    entries.push_back(added);
  }
  return entries;
}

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
  const int failed = posix_spawn(&pid, program.path.c_str(), &actions, nullptr, arguments.data(),
                                 environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

/// Waits for pid's end; its exit status (-1 when it did not exit), and its peak memory.
int Wait(pid_t pid, long& peakKilobytes) {
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return -1;
  }
  peakKilobytes = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Reads from fd until a line starts with lineStart; false at the end of the stream first.
bool ReadUntilLine(int fd, std::string_view lineStart) {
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

}  // namespace

ChildRun RunToEnd(const ChildProgram& program) {
  ChildRun run;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(program, -1);
  if (pid < 0) return run;
  run.exitStatus = Wait(pid, run.peakKilobytes);
  run.seconds = SecondsSince(start);
  return run;
}

std::optional<double> SecondsUntilErrorLine(const ChildProgram& program,
                                            std::string_view lineStart) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(program, pipeEnds[1]);
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  const bool seen = ReadUntilLine(pipeEnds[0], lineStart);
  const double seconds = SecondsSince(start);
  kill(pid, SIGKILL);
  close(pipeEnds[0]);
  long ignored = 0;
  Wait(pid, ignored);
  if (!seen) return std::nullopt;
  return seconds;
}

}  // namespace kanbelogen
