#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"
#include "sketch/library_sketch.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {

/// True when arguments ask for a library sketch: several files, a way to choose, or with
/// --sketch (upload's sketch is always whole) a robot folder as the one file.
bool AsksForLibrary(const ConvertArguments& arguments, bool wholeSketch, FileSystem& fileSystem);

/// A library sketch, ready to be written or built.
struct LibrarySketchSource {
  std::vector<LibraryMotion> motions;
  SketchOptions options;  ///< the tables in flash when they had to go there
  std::string text;       ///< WriteLibrarySketch's
};

/// What `convert` and `upload` do before a library sketch is written or built: reads every motion
/// file given, or the motion files of the robot folder given in list order, each with its
/// calibration as for one motion (--robot DIR, --no-robot, or the INI file beside it; a folder's
/// own); converts each, and refuses the first that stops at a line, naming the file and the line,
/// or has no pose line; reads the choice against the motions' names; places the tables on board
/// (PlaceLibraryTables), noting when they go to flash because the RAM is too small; warns of the
/// values the board cannot hold (BoardValueWarning) and of motions the choice never plays; and
/// writes the sketch. options are the sketch options for the board (SketchOptionsForBoard), or
/// the arguments' own without one. On a failure the message is on standard error and status
/// holds the exit status: 2 for a choice that does not read, else 1.
std::optional<LibrarySketchSource> PrepareLibrarySketch(const ConvertArguments& arguments,
                                                        const BoardDefinition* board,
                                                        const SketchOptions& options,
                                                        Terminal& terminal, FileSystem& fileSystem,
                                                        int& status);

}  // namespace kanbelogen
