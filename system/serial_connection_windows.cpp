/*
 * Opens a COM port through the Win32 file calls and moves bytes with blocking reads and writes.
 * Open builds the device name, opens the port for this process alone and sets the line by a DCB,
 * which also turns DTR and RTS on. Waiting is left to the driver: each Read sets the port's time
 * limits before it asks for bytes. A failed ReadFile, or a WriteFile that fails or sends nothing,
 * is reported as kGone.
 */
#include <windows.h>

#include <string>
#include <system_error>

#include "arduino/tool_failure.h"
#include "system/serial_connection.h"
#include "system/wide_text_windows.h"

namespace kanbelogen {
namespace {

std::string SystemReason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

/// The reason as the upload's messages read it (PortOpenFailure), from Windows' error.
std::string PortReason(DWORD error) {
  // The two fixed texts are those strerror gives on Linux for ENOENT and EBUSY, so PortOpenFailure
  // can match the same words on either system.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      // Windows opens a port for one program only: denied means that another holds it.
      return "Device or resource busy";
    default:
      return SystemReason(error);
  }
}

}  // namespace

struct SerialConnection::Handle {
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null, so that value stands for
  // "not open" here.
  HANDLE port = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
  }
};

Result<SerialConnection, SerialConnectionProblem> SerialConnection::Open(const std::string& port,
                                                                         uint32_t baud) {
  // COM10 and above open only by their device name.
  const std::string device = port.starts_with("\\\\.\\") ? port : "\\\\.\\" + port;
  auto handle = std::make_unique<Handle>();
  // The share mode 0 is what Windows demands for serial ports. Without FILE_FLAG_OVERLAPPED,
  // ReadFile and WriteFile return only when they are done or their time is up.
  handle->port = CreateFileW(WideFromUtf8(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  if (handle->port == INVALID_HANDLE_VALUE) {
    // Saved before any other call, since the message functions could overwrite the thread's last
    // error.
    const DWORD error = GetLastError();
    if (auto failure = PortOpenFailure(PortReason(error), port)) {
      return Failure<SerialConnectionProblem>{SerialConnectionProblem::kCannotOpen,
                                              failure->message};
    }
    // Here the user sees the system's own text, not the English words made for matching.
    return Failure<SerialConnectionProblem>{
        SerialConnectionProblem::kCannotOpen,
        "シリアルポート " + port + " を開けません（" + SystemReason(error) + "）。"};
  }
  DCB settings{};
  settings.DCBlength = sizeof(settings);
  // Starts from the driver's present settings, so that the fields not set below keep their values.
  GetCommState(handle->port, &settings);
  settings.BaudRate = baud;
  settings.ByteSize = 8;
  settings.Parity = NOPARITY;
  settings.StopBits = ONESTOPBIT;
  settings.fBinary = TRUE;
  settings.fOutxCtsFlow = FALSE;
  settings.fOutxDsrFlow = FALSE;
  settings.fOutX = FALSE;
  settings.fInX = FALSE;
  settings.fDtrControl = DTR_CONTROL_ENABLE;
  settings.fRtsControl = RTS_CONTROL_ENABLE;
  if (!SetCommState(handle->port, &settings)) {
    return Failure<SerialConnectionProblem>{SerialConnectionProblem::kBaudRate,
                                            "シリアルポート " + port + " は通信速度 " +
                                                std::to_string(baud) + " で開けません（" +
                                                SystemReason(GetLastError()) + "）。"};
  }
  return SerialConnection(std::move(handle), port);
}

SerialConnection::SerialConnection(std::unique_ptr<Handle> handle, std::string port)
    : handle_(std::move(handle)), port_(std::move(port)) {}
// Defaulted where Handle is complete, as unique_ptr needs the whole struct to delete it.
SerialConnection::SerialConnection(SerialConnection&&) noexcept = default;
SerialConnection& SerialConnection::operator=(SerialConnection&&) noexcept = default;
SerialConnection::~SerialConnection() = default;

Result<std::string, SerialConnectionProblem> SerialConnection::Read(int timeoutMs) {
  // Return as soon as bytes are there, or after timeoutMs without any.
  COMMTIMEOUTS timeouts{};
  // MAXDWORD in these two fields, with a constant between 0 and MAXDWORD, is a special case of
  // Windows: bytes already there return at once, otherwise the read waits up to the constant for
  // the first one. The constant may not be 0, so a timeoutMs of 0 or less becomes 1 ms.
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : 1);
  // SetCommTimeouts takes the limits for both directions together, so the 5 seconds for a write
  // are set here too.
  timeouts.WriteTotalTimeoutConstant = 5000;
  SetCommTimeouts(handle_->port, &timeouts);
  char buffer[4096];
  DWORD count = 0;
  if (!ReadFile(handle_->port, buffer, sizeof buffer, &count, nullptr)) {
    return Failure<SerialConnectionProblem>{SerialConnectionProblem::kGone,
                                            SerialConnectionGoneMessage(port_)};
  }
  // A read whose time ran out still succeeds, with count 0, and so gives the empty string.
  return std::string(buffer, count);
}

Result<void, SerialConnectionProblem> SerialConnection::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD count = 0;
    // A write that runs out of time can succeed with count 0; taking that as a loss also keeps the
    // loop from running on without progress.
    if (!WriteFile(handle_->port, bytes.data(), static_cast<DWORD>(bytes.size()), &count,
                   nullptr) ||
        count == 0) {
      return Failure<SerialConnectionProblem>{SerialConnectionProblem::kGone,
                                              SerialConnectionGoneMessage(port_)};
    }
    bytes.remove_prefix(count);
  }
  return {};
}

}  // namespace kanbelogen
