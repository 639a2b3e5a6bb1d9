#pragma once

#include <string>
#include <vector>

namespace kanbelogen {

/// The Windows command line that gives a program exactly words as its arguments, as the C
/// runtime and CommandLineToArgvW split it: a word with a blank, a tab or a quote, or an empty
/// one, is quoted, its quotes escaped and the backslashes before them (and before the closing
/// quote) doubled; other words stand as they are. The first word is the program, quoted when it
/// holds a blank (a program's path holds no quote). Text is UTF-8 in and out.
std::string JoinCommandLine(const std::vector<std::string>& words);

}  // namespace kanbelogen
