#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/program_call.h"

namespace kanbelogen {

/// The avrdude call that writes hexFile to board through its boot loader on port, with the
/// board's protocol and baud rate. avrdudeConfig is the platform's avrdude.conf
/// (tools.avrdude.config.path), or empty for avrdude's own. REQUIRES: CanUpload(board).
ProgramCall AvrdudeCall(const BoardDefinition& board, std::string_view avrdudeConfig,
                        std::string_view hexFile, std::string_view port);

/// True when the board has a boot loader that avrdude reaches through a serial port.
bool CanUpload(const BoardDefinition& board);

/// The message for a board that cannot be written through a serial port.
std::string CannotUploadMessage(const BoardDefinition& board);

/// The port among portsNow that portsBefore lacks: where a board's boot loader appears after
/// the 1200-baud touch. Nothing while none has appeared.
std::optional<std::string> NewPort(const std::vector<std::string>& portsBefore,
                                   const std::vector<std::string>& portsNow);

}  // namespace kanbelogen
