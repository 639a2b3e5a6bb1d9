#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {

/// What a Windows device instance id tells of a USB device.
struct UsbInstance {
  std::optional<uint16_t> vendorId;
  std::optional<uint16_t> productId;
  std::string serialNumber;  ///< empty when the id holds none
};

/// Reads a device instance id as Windows gives it for a serial port:
/// "USB\VID_2341&PID_0043\85735313233351D0E1C1" (vendor, product and the device's serial
/// number), a composite device's
/// interface "USB\VID_2341&PID_8036&MI_00\6&2A3C1F&0&0000" (the last part is Windows' own, no
/// serial number), or an FTDI adapter's "FTDIBUS\VID_0403+PID_6001+A9XYZ01A\0000". Letter case
/// does not matter; what it does not hold stays empty.
UsbInstance ReadUsbInstanceId(std::string_view id);

}  // namespace kanbelogen
