#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kanbelogen {

/// The serial ports that USB boards and adapters show, in name order: /dev/ttyACM* and
/// /dev/ttyUSB*; on Windows the COM ports the system's serial drivers list (COM2 before COM10).
std::vector<std::string> ListSerialPorts();

/// Opens port at 1200 baud and closes it, which makes a board with USB in its chip (Leonardo,
/// Micro) start its boot loader. Returns the system's reason when the port cannot be opened, or
/// nothing on success.
std::optional<std::string> TouchAt1200Baud(const std::string& port);

}  // namespace kanbelogen
