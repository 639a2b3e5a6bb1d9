#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "system/serial_ports.h"

namespace kanbelogen {

/// `ports`: every serial port that listPorts gives, in its order, with the board it most likely
/// is (ListPluggedPorts), its USB ids, serial number and description. On a terminal the columns
/// are lined up under a header (PortTableHeader); otherwise they are separated by tabs, without
/// a header. With --json, one JSON array for scripts. Text the system gives is shown with visible
/// escapes. Returns 0: no port is no failure.
int RunPorts(const PortsArguments& arguments, Terminal& terminal,
             const SerialPortLister& listPorts);

}  // namespace kanbelogen
