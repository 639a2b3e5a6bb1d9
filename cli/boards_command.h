#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace kanbelogen {

/// `boards`: every board of the installed core once, sorted by name, with its chip, clock, flash
/// and RAM, serial ports and name for its first menu choices, and its menus with their choices
/// ("cpu=atmega328,atmega328old,atmega168"); ids are shown as "arduino:avr:nano". On a terminal
/// the columns are lined up under a header; otherwise they are separated by tabs, without a
/// header. With --json, one JSON array of the boards for scripts. Text from boards.txt is shown
/// with visible escapes. The core read (--core's, else the installed core) is told at once as
/// progress on standard error (CoreReadLine). Returns 1 when no core is installed.
int RunBoards(const BoardsArguments& arguments, Terminal& terminal);

}  // namespace kanbelogen
