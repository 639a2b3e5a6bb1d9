#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arduino/tool_failure.h"
#include "result/result.h"

namespace kanbelogen {

/// The serial ports that USB boards and adapters show, in name order: /dev/ttyACM* and
/// /dev/ttyUSB*; on Windows the COM ports the system's serial drivers list (COM2 before COM10).
std::vector<std::string> ListSerialPorts();

/// A serial port as the system describes it; what it does not tell stays empty.
struct SerialPortInfo {
  std::string port;          ///< "/dev/ttyACM0", "COM3"
  std::string description;   ///< the USB device's product text ("Arduino Uno"), or the driver's
  std::string manufacturer;  ///< "Arduino (www.arduino.cc)"
  std::string serialNumber;
  std::optional<uint16_t> vendorId;   ///< the USB vendor id, for a USB device
  std::optional<uint16_t> productId;  ///< the USB product id, for a USB device

  bool operator==(const SerialPortInfo&) const = default;
};

/// The serial ports with what the system tells of them: on Linux those of sysfs
/// (ReadSysfsSerialPorts of /sys/class/tty: ListSerialPorts's and any other USB serial port),
/// else ListSerialPorts's without more; on Windows ListSerialPorts's, with what the system's
/// device tables (SetupAPI) tell of them.
std::vector<SerialPortInfo> DescribeSerialPorts();

/// Lists serial ports with their descriptions: DescribeSerialPorts, or a test's own.
using SerialPortLister = std::function<std::vector<SerialPortInfo>()>;

/// Opens port at 1200 baud and closes it, which makes a board with USB in its chip (Leonardo,
/// Micro) start its boot loader. A port that cannot be opened fails with kUploadError and the
/// system's reason ("cannot open port /dev/ttyACM0: Permission denied"), which
/// ClassifyUploadOutput reads.
Result<void, FailureKind> TouchAt1200Baud(const std::string& port);

}  // namespace kanbelogen
