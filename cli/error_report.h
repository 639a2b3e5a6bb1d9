#pragma once

#include <string_view>

#include "cli/command_line.h"
#include "conversion/conversion.h"

namespace kanbelogen {

/// Writes "name: message" to standard error, one line of the message (lines separated by CR LF)
/// per line; terminal controls in the name and the message (an escape sequence in a motion line
/// or a file name, a stray line end) show as visible escapes (VisibleOnTerminal).
void ReportError(Terminal& terminal, std::string_view name, std::string_view message);

/// Writes the values of result that the board cannot hold (BoardValueWarning), each line as
/// "name: " and the line; nothing when there is none.
void ReportBoardValues(Terminal& terminal, std::string_view name, const ConversionResult& result);

}  // namespace kanbelogen
