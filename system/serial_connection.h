#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "result/result.h"

namespace kanbelogen {

/// What can go wrong with a serial connection.
enum class SerialConnectionProblem {
  kCannotOpen,  ///< the port is missing, busy, not the user's to open, or no serial port
  kBaudRate,    ///< the port (or this system's serial driver) does not run at the baud rate
  kGone,        ///< it went away while open (unplugged, switched off)
};

/// An open serial port, 8 data bits, no parity, one stop bit, no flow control, raw bytes both
/// ways, DTR and RTS on (which restarts an Arduino, as the IDE's serial monitor does). Closed when
/// it goes. Each system has its own: serial_connection_posix.cpp, serial_connection_windows.cpp.
class SerialConnection {
 public:
  /// Opens port at baud. A failure's message names the port and why, as the upload's do
  /// (PortOpenFailure), else with the system's reason.
  static Result<SerialConnection, SerialConnectionProblem> Open(const std::string& port,
                                                                uint32_t baud);

  SerialConnection(SerialConnection&&) noexcept;
  SerialConnection& operator=(SerialConnection&&) noexcept;
  ~SerialConnection();

  /// The bytes that have arrived, waiting up to timeoutMs for the first when none has: empty
  /// when none came. Fails with kGone when the port went away.
  Result<std::string, SerialConnectionProblem> Read(int timeoutMs);

  /// Sends bytes, all of them. Fails with kGone when the port went away.
  Result<void, SerialConnectionProblem> Write(std::string_view bytes);

 private:
  struct Handle;
  explicit SerialConnection(std::unique_ptr<Handle> handle, std::string port);
  std::unique_ptr<Handle> handle_;
  std::string port_;
};

/// The message for a port that went away while open.
std::string SerialConnectionGoneMessage(std::string_view port);

}  // namespace kanbelogen
