#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `check`: takes in the robot folder as a drop does, converts each motion file in both modes
/// and writes one line per file to standard output, measured against the board of the installed
/// core's boards.txt; failures go to standard error. Returns 1 when the core is missing, the
/// intake or any file fails, or a motion does not fit or carries a ※; 2 for an unknown board;
/// else 0.
int RunCheck(const CheckArguments& arguments, Terminal& terminal, FileSystem& fileSystem);

}  // namespace kanbelogen
