#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "conversion/chart_export.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `timing`: one row per played line (index, kind, speed code and largest travel of a pose, the
/// delay or wait, the running time), then the total; draws the charts asked for through
/// chartExport and writes each with WriteOutputFile, which never overwrites the motion file,
/// standard input's file or the INI file the command read. Stops at the first chart that cannot
/// be drawn or written, printing no table. REQUIRES: chartExport when arguments ask for charts.
/// Returns the exit status.
int RunTiming(const TimingArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
              ChartExport* chartExport);

}  // namespace kanbelogen
