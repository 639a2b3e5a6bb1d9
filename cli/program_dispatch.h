#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {

class FileSystem;

/// True when word, as the first argument, is a word of the command line (a subcommand or
/// "help") rather than a path.
bool IsCommandWord(std::string_view word);

/// The paths that the arguments after the program name ask the window to open: all of them,
/// when the first is neither a command word nor an option ("-...") and names an existing folder or
/// file, or holds a path separator (so "./convert" reaches a folder named like a subcommand).
/// The desktop entry passes the chosen files so; the window opens the first. Empty otherwise.
std::vector<std::string> WindowPaths(const std::vector<std::string>& arguments,
                                     FileSystem& fileSystem);

/// True when the arguments after the program name ask for what only the window program can do:
/// the window (no arguments, or WindowPaths), a timing chart drawn with the toolkit
/// (`timing --svg/--png`), or a play or a pose on a serial port (`play`, `pose` without
/// `--dry-run`). Everything else, usage errors included, runs on the terminal without any
/// toolkit.
bool NeedsWindowProgram(const std::vector<std::string>& arguments, FileSystem& fileSystem);

}  // namespace kanbelogen
