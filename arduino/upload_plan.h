#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/program_call.h"
#include "arduino/tool_failure.h"
#include "result/result.h"

namespace kanbelogen {

/// The avrdude call that writes hexFile to board through its boot loader on port, with the
/// board's protocol and baud rate. avrdudeConfig is the platform's avrdude.conf
/// (tools.avrdude.config.path), or empty for avrdude's own. REQUIRES: CanUpload(board).
ProgramCall AvrdudeCall(const BoardDefinition& board, std::string_view avrdudeConfig,
                        std::string_view hexFile, std::string_view port);

/// True when the board has a boot loader that avrdude reaches through a serial port.
bool CanUpload(const BoardDefinition& board);

/// Whether avrdude can write the board through a serial port, as its values of boards.txt stand:
/// kCannotUpload when it has no boot loader a serial port reaches (!CanUpload), kUnsafeValue,
/// naming the board and the key, when its programmer (upload.protocol) or its chip (build.mcu)
/// is not a plain name (letters, digits, "_" and "-", not starting with "-"), which avrdude
/// would read as something else: "arduino/x" asks it for a listing of programmers, "?" for a
/// list of parts, "*" matches several.
Result<void, FailureKind> CheckUploadable(const BoardDefinition& board);

/// The port among portsNow that portsBefore lacks: where a board's boot loader appears after
/// the 1200-baud touch. Nothing while none has appeared.
std::optional<std::string> NewPort(const std::vector<std::string>& portsBefore,
                                   const std::vector<std::string>& portsNow);

}  // namespace kanbelogen
