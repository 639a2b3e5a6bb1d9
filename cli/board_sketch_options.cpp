/*
 * Settles the serial port in a copy of the parsed sketch options, so the arguments stay as they
 * were given.
 */
#include "cli/board_sketch_options.h"

#include "arduino/terminal_text.h"

namespace kanbelogen {

Result<SketchOptions, SketchPortKind> SketchOptionsForBoard(const ConvertArguments& arguments,
                                                            const BoardDefinition& board) {
  SketchOptions options = arguments.sketch;
  options.serialPort = arguments.serial.value_or(DefaultSerialPort(board));
  if (const auto checked = CheckSketchSerialPort(board, options.serialPort); !checked) {
    // The kind passes through unchanged; the message alone is rewritten for the terminal.
    return Failure<SketchPortKind>{checked.failure().kind,
                                   VisibleOnTerminal(checked.failure().message)};
  }
  return options;
}

}  // namespace kanbelogen
