#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/process_start.h"

namespace kanbelogen {

InPlaceRun RunInPlace(const std::filesystem::path& program, char** argv) {
  // Whatever this program has buffered would go with its image.
  std::fflush(nullptr);
  execv(program.c_str(), argv);
  return Failure<ProgramStartProblem>{ProgramStartProblem::kCannotStart,
                                      std::string(std::strerror(errno))};
}

}  // namespace kanbelogen
