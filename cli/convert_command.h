#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `convert`: writes the motion's sketch text to standard output, or on a failure the window's
/// message to standard error and nothing to standard output; with --bridge, the bridge sketch
/// of the board. Returns the exit status.
int RunConvert(const ConvertArguments& arguments, Terminal& terminal, FileSystem& fileSystem);

}  // namespace kanbelogen
