#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `check`: takes in the robot folder as a drop does, converts each motion file in both modes
/// and writes one line per file to standard output; failures go to standard error. Returns 1
/// when the intake or any file fails, else 0.
int RunCheck(const CheckArguments& arguments, Terminal& terminal, FileSystem& fileSystem);

}  // namespace kanbelogen
