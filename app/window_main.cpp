#include "cli/command_line.h"
#include "preview/preview_chart_export.h"
#include "ui/run_main_window.h"

// kanbelogen-window, the program that holds the toolkit: without arguments it opens the window;
// with arguments it runs the command line, which here can draw timing charts. `kanbelogen`
// starts it in its own place for exactly these two.
int main(int argc, char** argv) {
  if (argc > 1) {
    kanbelogen::PreviewChartExport chartExport;
    return kanbelogen::RunCommandLine(argc, argv, &chartExport);
  }
  return kanbelogen::RunMainWindow(argc, argv);
}
