#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "system/serial_ports.h"
#include "system/wide_text_windows.h"

namespace kanbelogen {
namespace {

/// COM2 before COM10: the same prefix, so the shorter name has the smaller number.
bool PortOrder(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

std::vector<std::string> ListSerialPorts() {
  // Every serial port driver enters its ports here, USB adapters and boards included.
  std::vector<std::string> ports;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return ports;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256;
    wchar_t value[256];
    DWORD valueBytes = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(value), &valueBytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    value[valueBytes / sizeof(wchar_t)] = L'\0';
    if (value[0] != L'\0') ports.push_back(Utf8FromWide(value));
  }
  RegCloseKey(key);
  std::sort(ports.begin(), ports.end(), PortOrder);
  ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
  return ports;
}

Result<void, FailureKind> TouchAt1200Baud(const std::string& port) {
  // COM10 and above open only by their device name.
  const std::string device = port.starts_with("\\\\.\\") ? port : "\\\\.\\" + port;
  const HANDLE handle = CreateFileW(WideFromUtf8(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return ToolFailure{FailureKind::kUploadError,
                       "cannot open port " + port + ": " +
                           std::system_category().message(static_cast<int>(GetLastError()))};
  }
  DCB settings{};
  settings.DCBlength = sizeof(settings);
  if (GetCommState(handle, &settings)) {
    settings.BaudRate = 1200;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    SetCommState(handle, &settings);
  }
  // The board looks for DTR falling while the line runs at 1200 baud.
  EscapeCommFunction(handle, CLRDTR);
  CloseHandle(handle);
  return {};
}

}  // namespace kanbelogen
