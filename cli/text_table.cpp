/*
 * Turns texts into one-line cells and lays rows of them out, either padded into columns for a
 * reader or parted by tabs for a script.
 */
#include "cli/text_table.h"

#include <algorithm>

#include "arduino/terminal_text.h"

namespace kanbelogen {

std::string TableCell(std::string_view text) {
  std::string shown;
  for (const char c : VisibleOnTerminal(text)) {
    if (c == '\t') {
      shown += "\\x09";
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string AlignedTable(const TableRow& header, const std::vector<TableRow>& rows) {
  std::vector<std::size_t> widths(header.size());
  for (std::size_t k = 0; k < header.size(); ++k) widths[k] = TerminalWidth(header[k]);
  for (const TableRow& row : rows) {
    for (std::size_t k = 0; k < header.size(); ++k) {
      // A row shorter than the header would be read past its end here.
      widths[k] = std::max(widths[k], TerminalWidth(row[k]));
    }
  }
  std::string table;
  auto add = [&](const TableRow& row) {
    std::string line;
    for (std::size_t k = 0; k < header.size(); ++k) {
      line += row[k];
      // In a column 6 wide, a kanji that takes 2 is followed by 6 - 2 + 2 = 6 blanks.
      if (k + 1 < header.size()) line += std::string(widths[k] - TerminalWidth(row[k]) + 2, ' ');
    }
    while (line.ends_with(' ')) line.pop_back();
    table += line + "\n";
  };
  add(header);
  for (const TableRow& row : rows) add(row);
  return table;
}

std::string TabSeparatedRow(const TableRow& row) {
  std::string line;
  // An empty row gives an empty string, without a line end.
  for (std::size_t k = 0; k < row.size(); ++k) line += row[k] + (k + 1 < row.size() ? "\t" : "\n");
  return line;
}

}  // namespace kanbelogen
