#include "cli/board_sketch_options.h"

#include "arduino/board_serial_ports.h"
#include "cli/terminal_text.h"

namespace kanbelogen {

std::optional<SketchOptions> SketchOptionsForBoard(const ConvertArguments& arguments,
                                                   const BoardDefinition& board,
                                                   std::string& problem) {
  SketchOptions options = arguments.sketch;
  options.serialPort = arguments.serial.value_or(DefaultSerialPort(board));
  if (const auto checked = CheckSketchSerialPort(board, options.serialPort); !checked) {
    problem = VisibleOnTerminal(checked.failure().message);
    return std::nullopt;
  }
  return options;
}

}  // namespace kanbelogen
