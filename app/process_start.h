#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kanbelogen {

/// The end of a program run in place of this one.
struct InPlaceRun {
  int exitStatus = 0;                  ///< the program's exit status, once it has ended
  std::optional<std::string> failure;  ///< why the program could not start (the system's text)
};

/// Runs program in place of this one, with argv (as main received it: argv[0] first, a null
/// pointer last) and this program's standard input, output and error. On POSIX this process
/// becomes program, and the call returns only when it cannot start. On Windows program runs as a
/// child, given this program's own command line, and the call returns when it has ended.
InPlaceRun RunInPlace(const std::filesystem::path& program, char** argv);

}  // namespace kanbelogen
