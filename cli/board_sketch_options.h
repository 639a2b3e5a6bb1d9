#pragma once

#include "arduino/board_catalog.h"
#include "arduino/board_serial_ports.h"
#include "cli/arguments.h"
#include "result/result.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {

/// The sketch options of convert's arguments for board: the serial port given with --serial, or
/// the board's pin port. Fails, with the reason as the terminal shows it (the board's name with
/// visible escapes), when the board lacks that port.
Result<SketchOptions, SketchPortKind> SketchOptionsForBoard(const ConvertArguments& arguments,
                                                            const BoardDefinition& board);

}  // namespace kanbelogen
