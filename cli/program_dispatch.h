#pragma once

#include <string>
#include <vector>

namespace kanbelogen {

/// True when the arguments after the program name ask for what only the window program can do:
/// the window (no arguments) or a timing chart drawn with the toolkit (`timing --svg/--png`).
/// Everything else, usage errors included, runs on the terminal without any toolkit.
bool NeedsWindowProgram(const std::vector<std::string>& arguments);

}  // namespace kanbelogen
