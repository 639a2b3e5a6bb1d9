#include "cli/command_line.h"
#include "preview/preview_chart_export.h"
#include "ui/run_main_window.h"

// Without arguments the program opens the window; any argument is a subcommand or option of
// the command line, which never touches the window system.
int main(int argc, char** argv) {
  if (argc > 1) {
    kanbelogen::PreviewChartExport chartExport;
    return kanbelogen::RunCommandLine(argc, argv, &chartExport);
  }
  return kanbelogen::RunMainWindow(argc, argv);
}
