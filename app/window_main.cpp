#include <string>
#include <vector>

#include "app/console_attachment.h"
#include "app/program_arguments.h"
#include "cli/command_line.h"
#include "cli/program_dispatch.h"
#include "player/terminal_motion_player.h"
#include "preview/preview_chart_export.h"
#include "robot/file_system.h"
#include "ui/run_main_window.h"

// kanbelogen-window, the program that holds the toolkit: without arguments it opens the window,
// with a folder or motion file (WindowPaths) it opens the window with that taken in; with other
// arguments it runs the command line, which here can draw timing charts and play motions on
// serial ports, neither of which needs a display. `kanbelogen` starts it in its own place for
// exactly these.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments = kanbelogen::ProgramArguments(argc, argv);
  const std::vector<std::string> paths =
      kanbelogen::WindowPaths(arguments, kanbelogen::RealFileSystem());
  if (!arguments.empty() && paths.empty()) {
    kanbelogen::AttachToStartersConsole();
    kanbelogen::PreviewChartExport chartExport;
    kanbelogen::TerminalMotionPlayer player;
    return kanbelogen::RunCommandLine(arguments, &chartExport, &player);
  }
  return kanbelogen::RunMainWindow(argc, argv, paths);
}
