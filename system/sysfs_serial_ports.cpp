#include "system/sysfs_serial_ports.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "system/installed_core.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

/// The first line of a sysfs attribute file, or empty. Attributes are short: a bound keeps a
/// strange tree from taking the memory.
std::string Attribute(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in) return line;
  constexpr std::streamsize kLongest = 4096;
  line.resize(kLongest);
  in.read(line.data(), kLongest);
  line.resize(static_cast<std::size_t>(in.gcount()));
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

std::optional<uint16_t> HexAttribute(const fs::path& file) {
  const std::string text = Attribute(file);
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// The folder a tty's device link leads to, or nothing for a tty without a device.
std::optional<fs::path> DeviceOf(const fs::path& ttyFolder) {
  std::error_code error;
  fs::path folder = fs::canonical(ttyFolder / "device", error);
  if (error) return std::nullopt;
  return folder;
}

/// The USB device at or above device, within a few folders: the one that holds idVendor.
std::optional<fs::path> UsbDeviceAbove(fs::path folder) {
  std::error_code error;
  // A CDC ACM tty's device is the USB interface, a USB serial adapter's its port below that.
  for (int up = 0; up < 4 && folder.has_relative_path(); ++up, folder = folder.parent_path()) {
    if (fs::is_regular_file(folder / "idVendor", error)) return folder;
  }
  return std::nullopt;
}

}  // namespace

std::vector<SerialPortInfo> ReadSysfsSerialPorts(const std::string& ttyClassFolder,
                                                 const std::string& devFolder) {
  std::vector<SerialPortInfo> ports;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(ttyClassFolder, error)) {
    const std::string name = entry.path().filename().string();
    const std::optional<fs::path> device = DeviceOf(entry.path());
    const std::optional<fs::path> usb = device ? UsbDeviceAbove(*device) : std::nullopt;
    if (!usb && !name.starts_with("ttyACM") && !name.starts_with("ttyUSB")) continue;
    SerialPortInfo port;
    port.port = devFolder + "/" + name;
    if (usb) {
      port.vendorId = HexAttribute(*usb / "idVendor");
      port.productId = HexAttribute(*usb / "idProduct");
      port.serialNumber = Attribute(*usb / "serial");
      port.manufacturer = Attribute(*usb / "manufacturer");
      port.description = Attribute(*usb / "product");
      if (port.description.empty()) port.description = Attribute(*device / "interface");
    }
    ports.push_back(std::move(port));
  }
  std::sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
    return CompareVersions(a.port, b.port) < 0;
  });
  return ports;
}

}  // namespace kanbelogen
