#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kanbelogen {

/// The serial ports that USB boards and adapters show (/dev/ttyACM*, /dev/ttyUSB*), in name
/// order.
std::vector<std::string> ListSerialPorts();

/// Opens port at 1200 baud and closes it, which makes a board with USB in its chip (Leonardo,
/// Micro) start its boot loader. Returns the system's reason when the port cannot be opened, or
/// nothing on success.
std::optional<std::string> TouchAt1200Baud(const std::string& port);

}  // namespace kanbelogen
