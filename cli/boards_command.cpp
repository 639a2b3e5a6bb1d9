/*
 * Prints the boards of an Arduino core as a JSON array, an aligned table or tab-separated rows.
 * RunBoards reads the core, sorts indices into its catalog instead of the boards themselves, and
 * resolves each board with its first menu choices just before turning it into text. RowOf serves
 * both the table and the tab-separated form, so their columns agree, while JsonBoard builds
 * objects with plain numbers. The whole text is gathered first and written in one call.
 */
#include "cli/boards_command.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/board_serial_ports.h"
#include "arduino/terminal_text.h"
#include "cli/installed_boards.h"
#include "cli/json_text.h"
#include "cli/text_table.h"

namespace kanbelogen {
namespace {

/// A board as the list shows it: the listed board and what its first choices make.
struct ShownBoard {
  // Refers to the listed board instead of copying it, so that board must outlive the ShownBoard.
  const ListedBoard& listed;
  BoardDefinition first;
};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// By name, ignoring letter case, then by key.
bool ListedBefore(const ListedBoard& a, const ListedBoard& b) {
  const std::string& x = a.name;
  const std::string& y = b.name;
  // Given both ends, std::mismatch stops at the end of the shorter name, so neither iterator runs
  // past its own.
  const auto [endX, endY] = std::mismatch(x.begin(), x.end(), y.begin(), y.end(),
                                          [](char p, char q) { return Lower(p) == Lower(q); });
  if (endX != x.end() && endY != y.end()) return Lower(*endX) < Lower(*endY);
  // One name is the beginning of the other here, and the shorter goes first: "Uno" before "Uno
  // Mini". Names equal to the end fall through to the key.
  if (endX != x.end() || endY != y.end()) return endX == x.end();
  return a.key < b.key;
}

std::string ClockText(uint32_t hz) {
  if (hz == 0) return "?";
  std::string text = std::to_string(hz / 1000000);
  if (const uint32_t rest = hz % 1000000; rest != 0) {
    // Adding 1000000 and dropping the leading 1 keeps the zeros after the point: 7372800 Hz leaves
    // 372800, which is trimmed to "3728" for "7.3728 MHz", and a rest of 50000 gives "05", not
    // "5". As rest is not 0, the trimming loop stops at a digit before the text runs empty.
    std::string fraction = std::to_string(rest + 1000000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " MHz";
}

std::string BytesText(const std::optional<std::size_t>& bytes) {
  return bytes ? std::to_string(*bytes) + " B" : "?";
}

/// "cpu=atmega328,atmega328old,atmega168", menus separated by a blank.
std::string MenusText(const ListedBoard& board) {
  std::string text;
  for (const BoardMenu& menu : board.menus) {
    text += (text.empty() ? "" : " ") + menu.key + "=";
    for (std::size_t c = 0; c < menu.choices.size(); ++c) {
      text += (c == 0 ? "" : ",") + menu.choices[c].key;
    }
  }
  return text;
}

std::string JoinedPorts(const BoardDefinition& board) {
  std::string ports;
  for (const std::string& port : SerialPortsOf(board)) ports += (ports.empty() ? "" : ",") + port;
  return ports;
}

const TableRow kHeader{"ID",  "チップ",   "クロック", "フラッシュ",
                       "RAM", "シリアル", "名前",     "メニュー"};

// The cells follow the order of kHeader, and the two must change together. The tab-separated form
// has no header, so its readers rely on this order as well.
TableRow RowOf(const ShownBoard& board) {
  const std::string ports = JoinedPorts(board.first);
  return {TableCell(QualifiedBoardId(board.listed.key)),
          TableCell(board.first.mcu.empty() ? "?" : board.first.mcu),
          ClockText(board.first.cpuHz),
          BytesText(board.first.flashBytes),
          BytesText(board.first.ramBytes),
          ports.empty() ? "-" : ports,
          TableCell(board.listed.name),
          TableCell(MenusText(board.listed))};
}

std::string JsonNumber(const std::optional<std::size_t>& value) {
  return value ? std::to_string(*value) : "null";
}

// Unlike in a table row, an unknown chip stays an empty string and an unknown clock stays 0; a
// missing flash or RAM size becomes null.
std::string JsonBoard(const ShownBoard& board) {
  const BoardDefinition& first = board.first;
  std::string ports;
  for (const std::string& port : SerialPortsOf(first)) {
    ports += (ports.empty() ? "" : ",") + JsonString(port);
  }
  std::string menus;
  for (const BoardMenu& menu : board.listed.menus) {
    std::string choices;
    for (const MenuChoice& choice : menu.choices) {
      // The std::string is needed for + to join text, since two character pointers cannot be
      // added.
      choices += (choices.empty() ? "" : ",") + std::string("{\"key\":") + JsonString(choice.key) +
                 ",\"label\":" + JsonString(choice.label) + "}";
    }
    menus += (menus.empty() ? "" : ",") + std::string("{\"key\":") + JsonString(menu.key) +
             ",\"title\":" + JsonString(menu.title) + ",\"choices\":[" + choices + "]}";
  }
  return "{\"id\":" + JsonString(QualifiedBoardId(board.listed.key)) +
         ",\"name\":" + JsonString(board.listed.name) + ",\"mcu\":" + JsonString(first.mcu) +
         ",\"cpuHz\":" + std::to_string(first.cpuHz) +
         ",\"flashBytes\":" + JsonNumber(first.flashBytes) +
         ",\"ramBytes\":" + JsonNumber(first.ramBytes) + ",\"serialPorts\":[" + ports +
         "],\"menus\":[" + menus + "]}";
}

}  // namespace

int RunBoards(const BoardsArguments& arguments, Terminal& terminal) {
  const auto lookup = ReadInstalledBoards(terminal, arguments.core);
  if (!lookup) return kExitFailure;
  terminal.Progress(CoreReadLine(lookup->core));
  const BoardCatalog& catalog = lookup->catalog;
  std::vector<std::size_t> order(catalog.Boards().size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Resolve takes a board's place in the catalog, so the indices are sorted and the catalog keeps
  // its order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return ListedBefore(catalog.Boards()[a], catalog.Boards()[b]);
  });
  // Each board is worked out as it is written, so that none but the one is held.
  const auto shown = [&](std::size_t index) {
    return ShownBoard{catalog.Boards()[index], catalog.Resolve(index)};
  };
  std::string text;
  // Tested before the terminal, so --json gives the same text on a terminal and in a pipe.
  if (arguments.json) {
    text = "[";
    for (std::size_t i = 0; i < order.size(); ++i) {
      text += (i == 0 ? "\n  " : ",\n  ") + JsonBoard(shown(order[i]));
    }
    // Without boards this closes the array as "[\n]\n", which is still valid JSON.
    text += "\n]\n";
  } else if (terminal.standardOutputIsTerminal) {
    std::vector<TableRow> rows;
    rows.reserve(order.size());
    for (const std::size_t index : order) rows.push_back(RowOf(shown(index)));
    text = AlignedTable(kHeader, rows);
  } else {
    for (const std::size_t index : order) text += TabSeparatedRow(RowOf(shown(index)));
  }
  terminal.Output(text);
  return kExitSuccess;
}

}  // namespace kanbelogen
