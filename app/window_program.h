#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kanbelogen {

/// The window program installed with this one (in the build tree: built beside it), or nothing
/// when it is not where it belongs.
std::optional<std::filesystem::path> FindWindowProgram();

/// Runs the window program in place of this one with the same argv (as main received it;
/// arguments are its arguments in UTF-8) and standard streams. When only the window is asked for
/// (no arguments, or a folder or motion file to open), a console opened for this program alone
/// goes first (see LetOwnConsoleGo). Returns the exit status to end with: on Windows the window
/// program's own; 1, after a message on standard error, when it is missing or cannot start.
int StartWindowProgram(char** argv, const std::vector<std::string>& arguments);

}  // namespace kanbelogen
