#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"
#include "system/serial_ports.h"

namespace kanbelogen {

/// `upload`: converts the motion into a whole sketch for the board, or several motions (or a
/// robot folder) into a library sketch as convert does (PrepareLibrarySketch), telling the
/// values the board cannot hold with their lines; builds it against the
/// installed core (the core once, then from the private cache), checks that it fits, makes the
/// Intel HEX file and writes it to the board with avrdude, each program run from an argument
/// list (PrepareUpload, RunJob). Tells each step on standard error as it starts, and at the end
/// what was written or why not (for a library too large, naming its largest motions), with
/// visible escapes for names, ports and the tools' output.
/// Returns 0 when avrdude reported the board written and verified, 1 on a failure, 2 for
/// arguments that cannot run. Ctrl+C, SIGTERM or SIGHUP stop the running program and the job,
/// remove its build folder and the core's work folder, and return 128 + the signal with
/// terminal.endedBySignal set. Without --port it writes to the one port of listPorts whose board
/// is the board's (ChoosePluggedPort), or returns 2 with the ports listed.
int RunUpload(const UploadArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
              const SerialPortLister& listPorts);

}  // namespace kanbelogen
