#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/standard_streams.h"
#include "system/serial_ports.h"

namespace kanbelogen {

class ChartExport;
class FileSystem;
class MotionPlayer;

/// Runs the subcommand that arguments (those after the program's name, UTF-8) name on the
/// terminal, without any window system, and returns the process exit status. chartExport draws
/// timing charts and player plays on serial ports; without them, asking for a chart or a play is
/// a usage error. Standard output and standard error are written when the subcommand has ended
/// (a long result may go out as it is made) and then closed; when either cannot be written whole,
/// the status becomes 1 (kExitFailure) if it was 0, and a failure of standard output is reported on
/// standard error.
int RunCommandLine(const std::vector<std::string>& arguments, ChartExport* chartExport = nullptr,
                   MotionPlayer* player = nullptr);

/// The terminal as a subcommand sees it: standard input read on demand (with a bound), and the
/// texts for standard output and standard error, written out only when the subcommand has ended.
struct Terminal {
  std::function<StandardInput()> readStandardInput;
  /// The file standard input reads from, when it is one (see StandardInputIdentity).
  std::optional<FileIdentity> standardInputFile;
  /// Standard input as the user types it, for monitor (StandardInputAsTyped); without it, the
  /// typed input has ended.
  std::function<std::optional<std::string>(int timeoutMs)> readTypedInput;
  std::string standardOutput;
  std::string standardError;
  /// Writes a piece of standard output at once (a long result, as it is made), after what
  /// standardOutput holds; without it the pieces join standardOutput.
  std::function<void(std::string_view)> writeOutput;
  /// Writes a line of progress to standard error at once (upload's steps, which take seconds);
  /// without it the lines join standardError.
  std::function<void(const std::string&)> writeProgress;
  /// True when standard error is a terminal, where a progress line can replace the one before.
  bool standardErrorIsTerminal = false;
  /// True when standard output is a terminal, where a table is lined up under a header.
  bool standardOutputIsTerminal = false;
  /// The signal that interrupted the subcommand, which has cleaned up after itself; the program
  /// ends by it once the streams are written. 0 when none did.
  int endedBySignal = 0;

  /// Adds a piece to standard output: written at once through writeOutput, else kept in
  /// standardOutput.
  void Output(std::string_view piece) {
    if (!writeOutput) {
      standardOutput += piece;
      return;
    }
    if (!standardOutput.empty()) {
      writeOutput(standardOutput);
      standardOutput.clear();
    }
    writeOutput(piece);
  }

  void Progress(const std::string& line) {
    if (writeProgress) {
      writeProgress(line);
    } else {
      standardError += line;
    }
  }
};

/// Exit statuses of the command line.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  ///< a conversion or intake failure
inline constexpr int kExitUsage = 2;    ///< the arguments cannot run

/// Runs the arguments after the program name against terminal, reading files through
/// fileSystem and listing serial ports through listPorts (DescribeSerialPorts when empty). Returns
/// the exit status. convert and timing write nothing to standardOutput when they fail; check writes
/// a line for every motion file, failed ones included.
int RunSubcommand(const std::vector<std::string>& arguments, Terminal& terminal,
                  FileSystem& fileSystem, ChartExport* chartExport, MotionPlayer* player = nullptr,
                  SerialPortLister listPorts = {});

}  // namespace kanbelogen
