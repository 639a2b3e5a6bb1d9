#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "arduino/board_catalog.h"
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "system/installed_core.h"

namespace kanbelogen {

/// The installed core and the board a command line names.
struct BoardLookup {
  InstalledCore core;  ///< its boardsText moved into catalog
  BoardCatalog catalog;
  std::optional<BoardDefinition> board;  ///< set on success
  int failureStatus = kExitSuccess;      ///< the exit status when board is not set
};

/// Reads the core at chosenCore (the command line's --core), else at ArduinoAvrFolder(): every
/// board, or nothing with the message on standard error when no core is installed there.
std::optional<BoardLookup> ReadInstalledBoards(Terminal& terminal,
                                               const std::optional<std::string>& chosenCore = {});

/// Reads the core and finds the board id names (FindBoard). A missing core is written to
/// standard error (exit status 1); an unknown id is a usage error of topic (exit status 2), the id
/// shown with visible escapes.
BoardLookup LookUpBoard(std::string_view id, Subcommand topic, Terminal& terminal,
                        const std::optional<std::string>& chosenCore = {});

/// The line that tells which core was read, with visible escapes: "コア: FOLDER (NAME VERSION)",
/// the name from its platform.txt and the version as the IDE's folder or platform.txt gives it.
std::string CoreReadLine(const InstalledCore& core);

/// How messages on the terminal name the board the user chose, with visible escapes: the board's
/// key when id named no menu choice ("nano", "mega"), else its whole id ("nano:cpu=atmega168").
std::string ShownBoardName(const BoardDefinition& board, std::string_view id);

}  // namespace kanbelogen
