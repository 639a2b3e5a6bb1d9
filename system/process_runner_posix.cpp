#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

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

}  // namespace

ProgramOutcome RunProgram(const ProgramCall& call) {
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

  pid_t child = 0;
  const int error =
      posix_spawnp(&child, call.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  writeEnd.Close();
  if (error != 0) {
    outcome.started = false;
    outcome.startError = error;
    return outcome;
  }

  char buffer[4096];
  for (;;) {
    const ssize_t count = read(readEnd.Get(), buffer, sizeof buffer);
    if (count > 0) {
      outcome.output.append(buffer, static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      outcome.killed = true;
      return outcome;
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
