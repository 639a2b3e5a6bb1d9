#pragma once

#include <string>
#include <vector>

namespace kanbelogen {

/// True when the arguments after the program name ask for what only the window program can do:
/// the window (no arguments), a timing chart drawn with the toolkit (`timing --svg/--png`) or a
/// play on a serial port (`play`).
/// Everything else, usage errors included, runs on the terminal without any toolkit.
bool NeedsWindowProgram(const std::vector<std::string>& arguments);

}  // namespace kanbelogen
