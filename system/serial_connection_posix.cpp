/*
 * Opens a serial device as a raw, non-blocking file and moves bytes through it. Open finds the
 * termios speed, opens the device, sets up the line and raises DTR and RTS, in that order; a
 * failure on the way returns early, and the Handle closes what was opened. Since the descriptor
 * does not block, poll does the waiting: Read waits once for input, while Write waits for room and
 * tries again. Both report a lost device as kGone.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "arduino/tool_failure.h"
#include "system/serial_connection.h"

namespace kanbelogen {
namespace {

/// The termios speed of baud, for the rates POSIX and Linux name; nothing for another.
std::optional<speed_t> SpeedOf(uint32_t baud) {
  struct Rate {
    uint32_t baud;
    speed_t speed;
  };
  // The rates from 460800 up stand behind one test for B460800, so a system without that constant
  // offers 230400 at most.
  static constexpr Rate kRates[] = {
      {300, B300},         {600, B600},         {1200, B1200},       {2400, B2400},
      {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
      {57600, B57600},     {115200, B115200},   {230400, B230400},
#ifdef B460800
      {460800, B460800},   {500000, B500000},   {576000, B576000},   {921600, B921600},
      {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
#endif
  };
  for (const Rate& rate : kRates) {
    if (rate.baud == baud) return rate.speed;
  }
  return std::nullopt;
}

// Errors that mean the device itself is lost; Read takes any other, such as EAGAIN, as nothing
// received.
bool Gone(int error) {
  return error == EIO || error == ENXIO || error == ENODEV || error == EBADF;
}

}  // namespace

struct SerialConnection::Handle {
  int fd = -1;
  ~Handle() {
    if (fd >= 0) close(fd);
  }
};

Result<SerialConnection, SerialConnectionProblem> SerialConnection::Open(const std::string& port,
                                                                         uint32_t baud) {
  // Checked before the device is opened, so an unknown rate fails without touching the board.
  const std::optional<speed_t> speed = SpeedOf(baud);
  if (!speed) {
    return Failure<SerialConnectionProblem>{
        SerialConnectionProblem::kBaudRate,
        "通信速度 " + std::to_string(baud) + " はこのシステムのシリアルポートでは使えません。"};
  }
  auto handle = std::make_unique<Handle>();
  // O_NONBLOCK keeps open from waiting for a carrier signal and stays in force for Read and Write.
  // O_NOCTTY keeps the port from becoming the controlling terminal, and O_CLOEXEC keeps it from
  // programs started later.
  handle->fd = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios settings{};
  if (handle->fd < 0 || tcgetattr(handle->fd, &settings) != 0) {
    // The reason is taken at once, since later calls may change errno. It serves both failures: no
    // descriptor, or one that tcgetattr refuses because it is no terminal.
    const std::string reason = std::strerror(errno);
    if (auto failure = PortOpenFailure(reason, port)) {
      return Failure<SerialConnectionProblem>{SerialConnectionProblem::kCannotOpen,
                                              failure->message};
    }
    return Failure<SerialConnectionProblem>{
        SerialConnectionProblem::kCannotOpen,
        "シリアルポート " + port + " を開けません（" + reason + "）。"};
  }
  cfmakeraw(&settings);
  // CLOCAL ignores the modem's carrier line, which many adapters never raise; CREAD turns the
  // receiver on.
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  // With both at 0 a read never waits for bytes; the time limit is poll's alone.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  cfsetispeed(&settings, *speed);
  cfsetospeed(&settings, *speed);
  if (tcsetattr(handle->fd, TCSANOW, &settings) != 0) {
    return Failure<SerialConnectionProblem>{SerialConnectionProblem::kBaudRate,
                                            "シリアルポート " + port + " は通信速度 " +
                                                std::to_string(baud) + " で開けません（" +
                                                std::strerror(errno) + "）。"};
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(handle->fd, TIOCMBIS, &lines);  // a pseudo-terminal has no lines: nothing to do there
  return SerialConnection(std::move(handle), port);
}

SerialConnection::SerialConnection(std::unique_ptr<Handle> handle, std::string port)
    : handle_(std::move(handle)), port_(std::move(port)) {}
// The moves and the destructor are defaulted here, not in the header, because unique_ptr can
// delete a Handle only where the struct is complete.
SerialConnection::SerialConnection(SerialConnection&&) noexcept = default;
SerialConnection& SerialConnection::operator=(SerialConnection&&) noexcept = default;
SerialConnection::~SerialConnection() = default;

Result<std::string, SerialConnectionProblem> SerialConnection::Read(int timeoutMs) {
  const auto gone = [this] {
    return Failure<SerialConnectionProblem>{SerialConnectionProblem::kGone,
                                            SerialConnectionGoneMessage(port_)};
  };
  pollfd wait{handle_->fd, POLLIN, 0};
  const int ready = poll(&wait, 1, timeoutMs);
  if (ready < 0) return std::string();  // a signal: the caller looks, and reads again
  if (ready == 0) return std::string();
  // A hang-up together with POLLIN still has bytes to fetch, so those are read first and the loss
  // is reported by a later call.
  if ((wait.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (wait.revents & POLLIN) == 0) {
    return gone();
  }
  char buffer[4096];
  const ssize_t count = read(handle_->fd, buffer, sizeof buffer);
  if (count > 0) return std::string(buffer, static_cast<std::size_t>(count));
  // poll has just announced input, so a read of 0 bytes means the end of the device. errno counts
  // only for a negative result, which is why the 0 is tested first.
  if (count == 0 || Gone(errno)) return gone();
  return std::string();  // EAGAIN, EINTR
}

Result<void, SerialConnectionProblem> SerialConnection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(handle_->fd, bytes.data(), bytes.size());
    if (count > 0) {
      // The driver may take only a part: of 10 bytes with 4 taken, the other 6 go round again.
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd wait{handle_->fd, POLLOUT, 0};
      // Waits up to 100 ms for room in the output buffer. The result is not needed, as the next
      // write shows whether there is room.
      poll(&wait, 1, 100);
      continue;
    }
    return Failure<SerialConnectionProblem>{SerialConnectionProblem::kGone,
                                            SerialConnectionGoneMessage(port_)};
  }
  return {};
}

}  // namespace kanbelogen
