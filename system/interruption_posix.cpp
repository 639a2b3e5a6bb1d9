#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "system/interruption.h"

namespace kanbelogen {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t noted = 0;
// The pipe that a noted signal writes a byte to, made with the first guard.
int wakeRead = -1;
int wakeWrite = -1;
bool guarding = false;
struct sigaction before[3];

void Note(int signal) {
  const int saved = errno;
  if (noted == 0) noted = signal;
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
  }
  errno = saved;
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  if (wakeRead < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = ends[0];
      wakeWrite = ends[1];
    }
  }
  char drained[64];
  while (wakeRead >= 0 && read(wakeRead, drained, sizeof drained) > 0) {
  }
  noted = 0;
  struct sigaction noting {};
  noting.sa_handler = Note;
  sigemptyset(&noting.sa_mask);
  // No SA_RESTART: a wait that the signal breaks returns, so that the waiter looks at once.
  noting.sa_flags = 0;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &noting, &before[i]);
  guarding = true;
}

InterruptionGuard::~InterruptionGuard() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before[i], nullptr);
  guarding = false;
}

int InterruptingSignal() {
  return noted;
}

int InterruptionDescriptor() {
  return guarding ? wakeRead : -1;
}

void EndBySignal(int signal) {
  struct sigaction original {};
  original.sa_handler = SIG_DFL;
  sigemptyset(&original.sa_mask);
  sigaction(signal, &original, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace kanbelogen
