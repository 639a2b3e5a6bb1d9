#pragma once

namespace kanbelogen {

/// Starts the Qt application, opens the main window and runs the event loop until it closes.
int RunMainWindow(int argc, char** argv);

}  // namespace kanbelogen
