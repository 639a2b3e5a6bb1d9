#pragma once

#include <optional>
#include <string>

#include "arduino/board_catalog.h"
#include "cli/arguments.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {

/// The sketch options of convert's arguments for board: the serial port given with --serial, or
/// the board's pin port. Nothing, with the reason in problem as the terminal shows it (the
/// board's name with visible escapes), when the board lacks that port.
std::optional<SketchOptions> SketchOptionsForBoard(const ConvertArguments& arguments,
                                                   const BoardDefinition& board,
                                                   std::string& problem);

}  // namespace kanbelogen
