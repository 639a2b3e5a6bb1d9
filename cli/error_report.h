#pragma once

#include <string_view>

#include "cli/command_line.h"

namespace kanbelogen {

/// Writes "name: message" to standard error, one line of the message (lines separated by CR LF)
/// per line; terminal controls in the name and the message (an escape sequence in a motion line
/// or a file name, a stray line end) show as visible escapes (VisibleOnTerminal).
void ReportError(Terminal& terminal, std::string_view name, std::string_view message);

}  // namespace kanbelogen
