/*
 * Reads the installed Arduino core, finds a board in it and words what the terminal says about
 * both. LookUpBoard builds on ReadInstalledBoards and turns its two ways of failing into exit
 * statuses, with the message already on standard error. Callers test board first and use
 * failureStatus only when it is not set.
 */
#include "cli/installed_boards.h"

#include <algorithm>

#include "arduino/properties_text.h"
#include "arduino/terminal_text.h"
#include "arduino/tool_failure.h"

namespace kanbelogen {

std::optional<BoardLookup> ReadInstalledBoards(Terminal& terminal,
                                               const std::optional<std::string>& chosenCore) {
  const std::string folder = chosenCore ? *chosenCore : ArduinoAvrFolder();
  auto core = ReadInstalledCore(folder);
  if (!core) {
    terminal.standardError += "kanbelogen: " + VisibleOnTerminal(CoreMissingMessage(folder)) + "\n";
    return std::nullopt;
  }
  // The order matters: the catalog takes boardsText and reads platformText while core is still
  // whole, and only then is core moved into the lookup.
  BoardLookup lookup;
  // The catalog keeps the text, which nothing else reads again.
  lookup.catalog = ReadBoardCatalog(std::move(core->boardsText), core->platformText);
  lookup.core = std::move(*core);
  return lookup;
}

BoardLookup LookUpBoard(std::string_view id, Subcommand topic, Terminal& terminal,
                        const std::optional<std::string>& chosenCore) {
  auto lookup = ReadInstalledBoards(terminal, chosenCore);
  if (!lookup) {
    BoardLookup failed;
    failed.failureStatus = kExitFailure;
    return failed;
  }
  if (auto board = FindBoard(lookup->catalog, id)) {
    lookup->board = std::move(board);
    return std::move(*lookup);
  }
  terminal.standardError +=
      "kanbelogen: --board には boards.txt のボードの ID を指定してください "
      "(kanbelogen boards で一覧): " +
      VisibleOnTerminal(id) + "\n\n" + UsageText(topic);
  // The core and the catalog stay filled in for an unknown id; only board is left unset.
  lookup->failureStatus = kExitUsage;
  return std::move(*lookup);
}

std::string CoreReadLine(const InstalledCore& core) {
  const Properties platform = Properties::Parse(core.platformText);
  std::string about(platform.Get("name").value_or(""));
  // The space is added only between a name and a version, so either may be missing without leaving
  // a stray blank.
  if (!core.found.version.empty()) about += (about.empty() ? "" : " ") + core.found.version;
  std::string line = "コア: " + core.folder;
  if (!about.empty()) line += " (" + about + ")";
  return VisibleOnTerminal(line) + "\n";
}

std::string ShownBoardName(const BoardDefinition& board, std::string_view id) {
  // The core's prefix has two colons of its own ("arduino:avr:nano").
  const std::size_t colons = static_cast<std::size_t>(std::count(id.begin(), id.end(), ':'));
  // "nano" has 0 colons and "arduino:avr:nano" has 2, so neither names a choice.
  // "nano:cpu=atmega168" has 1, and with the core's prefix it has 3, so both do.
  const bool namedChoice = colons == 1 || colons >= 3;
  // An id without a colon comes back whole, since find then returns npos and substr runs to the
  // end.
  return VisibleOnTerminal(namedChoice ? board.id : board.id.substr(0, board.id.find(':')));
}

}  // namespace kanbelogen
