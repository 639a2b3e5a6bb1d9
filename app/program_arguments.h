#pragma once

#include <string>
#include <vector>

namespace kanbelogen {

/// The arguments the program was started with, after its own name, as UTF-8 texts. On POSIX
/// systems these are argv's bytes as they came: a file name need not be UTF-8 there (a Shift-JIS
/// name from a Japanese archive), and its bytes still name the file. On Windows argv holds them in the ANSI code
/// page, which cannot hold every file name (code page 932 has no "é", none has every name), so
/// they come from the process's UTF-16 command line (GetCommandLineW), split as
/// CommandLineToArgvW splits it; a lone surrogate in it becomes U+FFFD.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace kanbelogen
