#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_catalog.h"
#include "result/result.h"

namespace kanbelogen {

/// The serial objects a sketch for board can write to, "Serial" first ("Serial", "Serial1" ...);
/// empty when the board's chip has none or is unknown.
std::vector<std::string> SerialPortsOf(const BoardDefinition& board);

/// The port a controller on the board's RX and TX pins hangs on: "Serial", or "Serial1" on
/// boards whose "Serial" is the USB link to the computer (Leonardo, Micro). Empty when the chip
/// has no UART.
std::string DefaultSerialPort(const BoardDefinition& board);

/// The two ends of a bridge sketch on board: the computer's bytes arrive on `computer` ("Serial",
/// the board's link to the computer) and go out to the robot's controller on `controller`.
struct BridgePorts {
  std::string computer;
  std::string controller;
};

/// The ports of a bridge on board: the controller hangs on the first UART that is not the link
/// to the computer ("Serial1" on a Leonardo or a Mega); on a board whose one UART is that link
/// (an Uno) it shares "Serial", whose TX pin carries the bytes on to the controller. Nothing when
/// the chip has no serial port or is unknown.
std::optional<BridgePorts> BridgePortsOf(const BoardDefinition& board);

/// Why a sketch cannot write to a serial port of its board.
enum class SketchPortKind {
  kNoSerialPort,  ///< the board's chip has none, or is unknown
  kNotOnBoard,    ///< the board has others, not this one
};

/// Whether a sketch for board can write to port ("Serial1"); the failure's message says why not
/// and, when the board has other ports, names them.
Result<void, SketchPortKind> CheckSketchSerialPort(const BoardDefinition& board,
                                                   std::string_view port);

}  // namespace kanbelogen
