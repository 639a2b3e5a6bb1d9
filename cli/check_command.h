#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `check`: takes in the robot folder as a drop does, converts each motion file once and writes
/// one line per file to standard output, its tables measured in both modes against the board of
/// the installed core's boards.txt, followed by an indented line for each pose field that sets
/// its channel to 0 (no failure); failures go to standard error. The core read (--core's, else
/// the installed core) is told at once as progress (CoreReadLine). A last line sums the tables of
/// every motion, as a library sketch of the folder would hold them, against the board, naming
/// the largest motions when they do not fit; it leaves the exit status alone. Returns 1 when the
/// core is missing, the intake or any file fails, or a motion does not fit or carries a ※; 2 for
/// an unknown board; else 0.
int RunCheck(const CheckArguments& arguments, Terminal& terminal, FileSystem& fileSystem);

}  // namespace kanbelogen
