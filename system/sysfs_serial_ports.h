#pragma once

#include <string>
#include <vector>

#include "system/serial_ports.h"

namespace kanbelogen {

/// The serial ports that the Linux kernel's tty class folder (/sys/class/tty, or a test's tree
/// laid out the same way) holds, named devFolder/NAME ("/dev/ttyACM0"): every ttyACM* and
/// ttyUSB*, and any other tty whose device is a USB device, in name order with numbers compared
/// as numbers (ttyACM2 before ttyACM10). For a USB device, the folder up from NAME/device that
/// holds idVendor gives the ids (hexadecimal text), serial, manufacturer and product (the
/// description; else the interface's "interface" text). Unreadable parts stay empty; a folder
/// that cannot be listed gives no ports.
std::vector<SerialPortInfo> ReadSysfsSerialPorts(const std::string& ttyClassFolder,
                                                 const std::string& devFolder = "/dev");

}  // namespace kanbelogen
