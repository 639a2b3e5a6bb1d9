#pragma once

namespace kanbelogen {

/// Runs the subcommand that args names (args[0] is the program) on the terminal, without any
/// window system, and returns the process exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace kanbelogen
