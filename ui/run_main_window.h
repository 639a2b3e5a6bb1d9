#pragma once

#include <string>
#include <vector>

namespace kanbelogen {

/// Starts the Qt application, opens the main window and runs the event loop until it closes.
/// The window opens the first of paths (a robot folder, or a motion file with its folder) as the
/// command line gave it; none opens nothing. The end of the desktop session asks about edited
/// motion text as closing the window does.
int RunMainWindow(int argc, char** argv, const std::vector<std::string>& paths = {});

}  // namespace kanbelogen
