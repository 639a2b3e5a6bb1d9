#include <string>
#include <vector>

#include "app/program_arguments.h"
#include "cli/command_line.h"
#include "cli/program_dispatch.h"
#include "robot/file_system.h"

#ifdef KANBELOGEN_WITH_WINDOW_PROGRAM
#include "app/window_program.h"
#endif

// kanbelogen, the command line, which needs no toolkit. What needs one (the window, also with a
// folder or motion file to open, and a timing chart) runs in the window program, started in this
// program's place with the same arguments.
// Built without the window, the command line itself refuses those as usage errors.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments = kanbelogen::ProgramArguments(argc, argv);
#ifdef KANBELOGEN_WITH_WINDOW_PROGRAM
  if (kanbelogen::NeedsWindowProgram(arguments, kanbelogen::RealFileSystem())) {
    return kanbelogen::StartWindowProgram(argv, arguments);
  }
#endif
  return kanbelogen::RunCommandLine(arguments);
}
