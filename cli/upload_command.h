#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `upload`: converts the motion into a whole sketch for the board, builds it against the
/// installed core (the core once, then from the cache), checks that it fits, makes the Intel HEX
/// file and writes it to the board with avrdude, each program run from an argument list. Tells
/// each step on standard error as it starts, and at the end what was written or why not.
/// Returns 0 when the board holds the sketch, 1 on a failure, 2 for arguments that cannot run.
int RunUpload(const UploadArguments& arguments, Terminal& terminal, FileSystem& fileSystem);

}  // namespace kanbelogen
