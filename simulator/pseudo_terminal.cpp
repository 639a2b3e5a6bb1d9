/*
 * Opens a raw pseudo-terminal and keeps only its controlling descriptor, which is then polled for
 * the port's state and read and written for its bytes. The descriptor is non-blocking, so a caller
 * can alternate these calls in one loop without getting stuck in any of them. One object owns the
 * descriptor at a time.
 */
#include "simulator/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kanbelogen {

std::optional<PseudoTerminal> PseudoTerminal::Open(std::string& error) {
  const int controller = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    if (controller >= 0) close(controller);
    return std::nullopt;
  }
  const char* name = ptsname(controller);
  std::string portName = name != nullptr ? name : "";
  // The port has never been open yet, which Linux tells apart from "closed again" only after a
  // first close: open it once, raw, so that a program's opening shows as the hang-up ending.
  const int port = open(portName.c_str(), O_RDWR | O_NOCTTY);
  if (port < 0) {
    error = "cannot open " + portName + ": " + std::strerror(errno);
    close(controller);
    return std::nullopt;
  }
  termios settings{};
  tcgetattr(port, &settings);
  cfmakeraw(&settings);
  // These settings outlast the close below because the controlling side stays open.
  tcsetattr(port, TCSANOW, &settings);
  close(port);
  return PseudoTerminal(controller, std::move(portName));
}

PseudoTerminal::PseudoTerminal(int controller, std::string portName)
    : controller_(controller), portName_(std::move(portName)) {}

PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : controller_(other.controller_), portName_(std::move(other.portName_)) {
  // -1 marks the descriptor as handed over, so the moved-from object's destructor leaves it open.
  other.controller_ = -1;
}

PseudoTerminal::~PseudoTerminal() {
  if (controller_ >= 0) close(controller_);
}

bool PseudoTerminal::PortIsOpen() const {
  // Zero timeout takes a snapshot; poll reports POLLHUP whether or not it was asked for.
  pollfd state{controller_, POLLIN, 0};
  if (poll(&state, 1, 0) < 0) return false;
  return (state.revents & POLLHUP) == 0;
}

std::vector<uint8_t> PseudoTerminal::Read() {
  std::vector<uint8_t> bytes;
  uint8_t buffer[512];
  for (;;) {
    const ssize_t count = read(controller_, buffer, sizeof buffer);
    // An empty queue (EAGAIN) and a closed port both end the loop, keeping what was gathered so
    // far.
    if (count <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  return bytes;
}

void PseudoTerminal::Write(std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(controller_, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    // A full buffer also lands here: the rest is dropped rather than waited for.
    if (count <= 0) return;
    done += static_cast<std::size_t>(count);
  }
}

}  // namespace kanbelogen
