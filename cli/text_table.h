#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {

/// One row of a table that a subcommand prints, its cells already made by TableCell.
using TableRow = std::vector<std::string>;

/// A cell of a printed table: text with visible escapes (VisibleOnTerminal), and the tab too
/// ("\x09"), which would split the cell.
std::string TableCell(std::string_view text);

/// rows as a terminal shows them: the header first, each column as wide as its widest cell
/// (TerminalWidth: a kanji takes two) and two blanks from the next, no blanks at a line's end.
/// REQUIRES: every row has the header's number of cells.
std::string AlignedTable(const TableRow& header, const std::vector<TableRow>& rows);

/// One row for scripts: its cells separated by tabs, ended by a line end.
std::string TabSeparatedRow(const TableRow& row);

}  // namespace kanbelogen
