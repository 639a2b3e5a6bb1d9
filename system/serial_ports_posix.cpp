/*
 * Finds USB serial ports by their names in /dev, describes them from sysfs where it exists, and
 * resets boards by the 1200 baud touch. DescribeSerialPorts falls back on ListSerialPorts, with
 * just the names filled in, when there is no sysfs.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "system/serial_ports.h"
#include "system/sysfs_serial_ports.h"

namespace kanbelogen {

std::vector<std::string> ListSerialPorts() {
  std::vector<std::string> ports;
  std::error_code error;
  // With an error code given, a /dev that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ttyACM") || name.starts_with("ttyUSB"))
      ports.push_back(entry.path().string());
  }
  // Plain text order: /dev/ttyACM10 comes before /dev/ttyACM2.
  std::sort(ports.begin(), ports.end());
  return ports;
}

std::vector<SerialPortInfo> DescribeSerialPorts() {
  constexpr const char* kTtyClass = "/sys/class/tty";
  std::error_code error;
  if (std::filesystem::is_directory(kTtyClass, error)) return ReadSysfsSerialPorts(kTtyClass);
  std::vector<SerialPortInfo> ports;
  for (std::string& name : ListSerialPorts()) {
    SerialPortInfo port;
    port.port = std::move(name);
    ports.push_back(std::move(port));
  }
  return ports;
}

Result<void, FailureKind> TouchAt1200Baud(const std::string& port) {
  const int fd = open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return ToolFailure{FailureKind::kUploadError,
                       "cannot open port " + port + ": " + std::strerror(errno)};
  }
  termios settings{};
  // Only a failed open is an error; a port that refuses the settings or has no modem lines still
  // counts as touched.
  if (tcgetattr(fd, &settings) == 0) {
    cfmakeraw(&settings);
    cfsetispeed(&settings, B1200);
    cfsetospeed(&settings, B1200);
    tcsetattr(fd, TCSANOW, &settings);
  }
  // The board looks for DTR falling while the line runs at 1200 baud.
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) == 0) {
    // Clears DTR alone and writes the other lines back as they were read.
    lines &= ~TIOCM_DTR;
    ioctl(fd, TIOCMSET, &lines);
  }
  close(fd);
  return {};
}

}  // namespace kanbelogen
