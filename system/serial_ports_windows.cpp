#include <windows.h>
// setupapi.h after windows.h, which it needs.
#include <setupapi.h>

#include <algorithm>
#include <map>
#include <string>
#include <system_error>

#include "system/serial_ports.h"
#include "system/usb_instance_id.h"
#include "system/wide_text_windows.h"

namespace kanbelogen {
namespace {

/// COM2 before COM10: the same prefix, so the shorter name has the smaller number.
bool PortOrder(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The device class of serial and parallel ports, {4D36E978-E325-11CE-BFC1-08002BE10318}.
constexpr GUID kPortsClass = {
    0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

/// A text property of a device (SPDRP_FRIENDLYNAME, SPDRP_MFG), or empty.
std::string DeviceText(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t text[512];
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type,
                                         reinterpret_cast<BYTE*>(text),
                                         sizeof(text) - sizeof(wchar_t), nullptr) ||
      type != REG_SZ) {
    return "";
  }
  text[511] = L'\0';
  return Utf8FromWide(text);
}

/// The port name ("COM3") in a device's own registry key, or empty.
std::string PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return "";
  wchar_t name[256];
  DWORD bytes = sizeof(name) - sizeof(wchar_t);
  DWORD type = 0;
  std::string port;
  if (RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes) ==
          ERROR_SUCCESS &&
      type == REG_SZ) {
    name[bytes / sizeof(wchar_t)] = L'\0';
    port = Utf8FromWide(name);
  }
  RegCloseKey(key);
  return port;
}

/// What the system's device tables tell of the ports that are present, by port name.
std::map<std::string, SerialPortInfo> PresentPorts() {
  std::map<std::string, SerialPortInfo> ports;
  const HDEVINFO devices = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return ports;
  for (DWORD index = 0;; ++index) {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!SetupDiEnumDeviceInfo(devices, index, &device)) break;
    SerialPortInfo info;
    info.port = PortNameOf(devices, device);
    if (info.port.empty()) continue;
    info.description = DeviceText(devices, device, SPDRP_FRIENDLYNAME);
    if (info.description.empty()) info.description = DeviceText(devices, device, SPDRP_DEVICEDESC);
    info.manufacturer = DeviceText(devices, device, SPDRP_MFG);
    wchar_t id[512];
    if (SetupDiGetDeviceInstanceIdW(devices, &device, id, 512, nullptr)) {
      const UsbInstance usb = ReadUsbInstanceId(Utf8FromWide(id));
      info.vendorId = usb.vendorId;
      info.productId = usb.productId;
      info.serialNumber = usb.serialNumber;
    }
    ports.emplace(info.port, std::move(info));
  }
  SetupDiDestroyDeviceInfoList(devices);
  return ports;
}

}  // namespace

std::vector<SerialPortInfo> DescribeSerialPorts() {
  std::map<std::string, SerialPortInfo> present = PresentPorts();
  std::vector<SerialPortInfo> ports;
  for (std::string& name : ListSerialPorts()) {
    const auto found = present.find(name);
    if (found != present.end()) {
      ports.push_back(std::move(found->second));
    } else {
      SerialPortInfo port;
      port.port = std::move(name);
      ports.push_back(std::move(port));
    }
  }
  return ports;
}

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
