#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "cli/typed_input.h"

namespace kanbelogen {
namespace {

/// What the reading thread has read, and whether the input has ended.
struct TypedBytes {
  std::mutex mutex;
  std::condition_variable arrived;
  std::string bytes;
  bool ended = false;
};

/// Starts the thread that reads standard input into typed, which reads until the input ends.
void StartReading(const std::shared_ptr<TypedBytes>& typed) {
  // A console's handle cannot be waited on for whole lines; a thread reads it instead, and is
  // left to end with the program, blocked in its read.
  std::thread([typed] {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[4096];
    for (;;) {
      DWORD count = 0;
      const bool read = ReadFile(input, buffer, sizeof buffer, &count, nullptr) != 0;
      // A console line of Ctrl+Z alone is the end of the input, as it is for the C runtime.
      const bool endOfConsole = count >= 1 && buffer[0] == '\x1a';
      std::lock_guard lock(typed->mutex);
      if (!read || count == 0 || endOfConsole) {
        typed->ended = true;
        typed->arrived.notify_all();
        return;
      }
      typed->bytes.append(buffer, count);
      typed->arrived.notify_all();
    }
  }).detach();
}

}  // namespace

TypedInput StandardInputAsTyped() {
  auto typed = std::make_shared<TypedBytes>();
  auto started = std::make_shared<std::once_flag>();
  return [typed, started](int timeoutMs) -> std::optional<std::string> {
    // Read only once asked: a command that reads standard input whole must find it all there.
    std::call_once(*started, [&] { StartReading(typed); });
    std::unique_lock lock(typed->mutex);
    typed->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return !typed->bytes.empty() || typed->ended; });
    if (!typed->bytes.empty()) return std::exchange(typed->bytes, std::string());
    if (typed->ended) return std::nullopt;
    return std::string();
  };
}

}  // namespace kanbelogen
