/*
 * Waits with poll and then reads once, so a call returns what has come, up to 4096 bytes, without
 * waiting to fill the buffer.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "cli/typed_input.h"

namespace kanbelogen {

TypedInput StandardInputAsTyped() {
  return [](int timeoutMs) -> std::optional<std::string> {
    pollfd wait{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&wait, 1, timeoutMs);
    if (ready <= 0) return std::string();  // nothing yet, or a signal the caller looks at
    // poll reports a closed descriptor at once; taking that for no input yet would make a calling
    // loop spin.
    if ((wait.revents & POLLNVAL) != 0) return std::nullopt;
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) return std::string(buffer, static_cast<std::size_t>(count));
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return std::string();
    return std::nullopt;
  };
}

}  // namespace kanbelogen
