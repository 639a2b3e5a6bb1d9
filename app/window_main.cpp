#include "cli/command_line.h"
#include "player/terminal_motion_player.h"
#include "preview/preview_chart_export.h"
#include "ui/run_main_window.h"

// kanbelogen-window, the program that holds the toolkit: without arguments it opens the window;
// with arguments it runs the command line, which here can draw timing charts and play motions
// on serial ports, neither of which needs a display. `kanbelogen` starts it in its own place for
// exactly these.
int main(int argc, char** argv) {
  if (argc > 1) {
    kanbelogen::PreviewChartExport chartExport;
    kanbelogen::TerminalMotionPlayer player;
    return kanbelogen::RunCommandLine(argc, argv, &chartExport, &player);
  }
  return kanbelogen::RunMainWindow(argc, argv);
}
