#pragma once

namespace kanbelogen {

/// For a program without a console of its own (on Windows a GUI-subsystem program, such as the
/// window program running the command line): attaches it to the console of the process that
/// started it (kanbelogen, or a command prompt), so that what it prints appears there, and gives
/// each standard descriptor that has no handle the console's. Does nothing when the program has
/// a console already, when its starter has none, and on other systems.
void AttachToStartersConsole();

/// For a console program that is about to hand over to a window: when its console was opened for
/// it alone (on Windows, a console program started from the desktop rather than a command
/// prompt), lets that console go, so that no console window stays open beside the window. Does
/// nothing when the console is shared with its starter, and on other systems.
void LetOwnConsoleGo();

}  // namespace kanbelogen
