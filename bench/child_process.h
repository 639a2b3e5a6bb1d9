#pragma once

// Programs that a benchmark starts and measures as a user would run them: as processes of their
// own, with their standard streams on files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {

/// A program to start: its path, its arguments (without the program itself), variables added to
/// this process's environment ("NAME=value"), and the files its standard input and output are
/// opened on.
struct ChildProgram {
  std::string path;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string standardInput = "/dev/null";
  std::string standardOutput = "/dev/null";
};

/// How a program that ran to its end went.
struct ChildRun {
  double seconds = 0.0;  ///< from just before the start to the end of the wait
  /// The largest resident set the process had; 0 when it cannot be told from that of the
  /// process it was started from (see StartProgramLauncher).
  long peakKilobytes = 0;
  int exitStatus = -1;  ///< its exit status; -1 when it could not start or was killed
};

/// Starts the program, with standard error on the null device, and waits for its end.
ChildRun RunToEnd(const ChildProgram& program);

/// Makes RunToEnd start its programs from a small process forked now. The system counts the
/// resident memory of the process that a program is started from in the program's peak, so the
/// megabytes a benchmark holds would show in every program's peak. Call first in main, before
/// anything large is held and before any thread runs.
void StartProgramLauncher();

/// Starts the program with its standard error read through a pipe and returns the seconds until
/// it writes a line that starts with lineStart; the program is then killed. Nothing when it ends
/// (or closes standard error) before writing such a line, or cannot start.
std::optional<double> SecondsUntilErrorLine(const ChildProgram& program,
                                            std::string_view lineStart);

}  // namespace kanbelogen
