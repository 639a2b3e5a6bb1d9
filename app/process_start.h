#pragma once

#include <filesystem>

#include "result/result.h"

namespace kanbelogen {

/// Why a program could not run in place of this one.
enum class ProgramStartProblem {
  kCannotStart,  ///< the system refused to start it; the message is the system's text
};

/// The end of a program run in place of this one: its exit status, once it has ended, or why it
/// could not start.
using InPlaceRun = Result<int, ProgramStartProblem>;

/// Runs program in place of this one, with argv (as main received it: argv[0] first, a null
/// pointer last) and this program's standard input, output and error. On POSIX this process
/// becomes program, and the call returns only when it cannot start. On Windows program runs as a
/// child, given this program's own command line, and the call returns when it has ended.
InPlaceRun RunInPlace(const std::filesystem::path& program, char** argv);

}  // namespace kanbelogen
