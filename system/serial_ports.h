#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arduino/tool_failure.h"
#include "result/result.h"

namespace kanbelogen {

/// The serial ports that USB boards and adapters show, in name order: /dev/ttyACM* and
/// /dev/ttyUSB*; on Windows the COM ports the system's serial drivers list (COM2 before COM10).
std::vector<std::string> ListSerialPorts();

/// Opens port at 1200 baud and closes it, which makes a board with USB in its chip (Leonardo,
/// Micro) start its boot loader. A port that cannot be opened fails with kUploadError and the
/// system's reason ("cannot open port /dev/ttyACM0: Permission denied"), which
/// ClassifyUploadOutput reads.
Result<void, FailureKind> TouchAt1200Baud(const std::string& port);

}  // namespace kanbelogen
