#pragma once

namespace kanbelogen {

class ChartExport;

/// Runs the subcommand that argv names (argv[0] is the program) on the terminal, without any
/// window system, and returns the process exit status. chartExport draws timing charts; without
/// one, asking for a chart is a usage error.
int RunCommandLine(int argc, char** argv, ChartExport* chartExport = nullptr);

}  // namespace kanbelogen
