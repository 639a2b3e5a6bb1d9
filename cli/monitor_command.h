#pragma once

#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "system/serial_ports.h"

namespace kanbelogen {

/// `monitor`: opens the port (without --port, the one of listPorts whose board is known, as play
/// takes it: ChoosePluggedPort) and says so on standard error, then shows what the board sends
/// on standard output as it comes (ReceivedText: line ends as lines, control bytes as visible
/// escapes) and sends what terminal.readTypedInput gives, each line ended as --line-end says.
/// Returns 0 at the end of the typed input (Ctrl+D) or on Ctrl+C, 1 when the port does not open
/// or goes away, 2 when no port can be chosen. Another interrupting signal (SIGTERM, SIGHUP)
/// ends it as upload's do: the program then ends by that signal.
int RunMonitor(const MonitorArguments& arguments, Terminal& terminal,
               const SerialPortLister& listPorts);

/// typed as the board gets it: every line end the user's terminal gives (LF, or CR LF from a
/// Windows console) becomes lineEnd's bytes; the rest is sent as it is.
std::string WithLineEnds(std::string_view typed, LineEnd lineEnd);

}  // namespace kanbelogen
