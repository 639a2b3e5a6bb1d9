#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `convert`: writes the motion's sketch text to standard output, or on a failure the window's
/// message to standard error and nothing to standard output; the values the board cannot hold
/// are told on standard error, naming their lines. Several motions, or a robot folder, give a
/// library sketch (PrepareLibrarySketch); --bridge gives the bridge sketch of the board. With
/// --output-dir a whole sketch goes to DIR/NAME/NAME.ino (WriteSketchFolder) instead of standard
/// output. Returns the exit status.
int RunConvert(const ConvertArguments& arguments, Terminal& terminal, FileSystem& fileSystem);

}  // namespace kanbelogen
