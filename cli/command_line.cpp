#include "cli/command_line.h"

#include <cstdio>
#include <cstring>

namespace kanbelogen {

int RunCommandLine(int argc, char** argv, ChartExport* /*chartExport*/) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("kanbelogen %s\n", KANBELOGEN_VERSION);
    return 0;
  }
  std::printf("Usage: kanbelogen [--help | --version]\n");
  return argc > 1 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
}

}  // namespace kanbelogen
