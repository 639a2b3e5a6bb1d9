#include <windows.h>

#include <csignal>

#include "system/interruption.h"

namespace kanbelogen {
namespace {

volatile LONG noted = 0;

BOOL WINAPI Note(DWORD event) {
  const LONG signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
  InterlockedCompareExchange(&noted, signal, 0);
  // The console's programs get the same event; the running one ends, and the job with it.
  return TRUE;
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  noted = 0;
  SetConsoleCtrlHandler(Note, TRUE);
}

InterruptionGuard::~InterruptionGuard() {
  SetConsoleCtrlHandler(Note, FALSE);
}

int InterruptingSignal() {
  return static_cast<int>(noted);
}

int InterruptionDescriptor() {
  return -1;
}

void EndBySignal(int) {}

}  // namespace kanbelogen
