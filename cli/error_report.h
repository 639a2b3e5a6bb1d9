#pragma once

#include <string_view>

#include "cli/command_line.h"

namespace kanbelogen {

/// Writes "name: message" to standard error, one line of the message per line; control
/// characters other than tabs (an escape sequence in a motion line) show as "?".
void ReportError(Terminal& terminal, std::string_view name, std::string_view message);

}  // namespace kanbelogen
