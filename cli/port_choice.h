#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"
#include "cli/command_line.h"
#include "cli/text_table.h"
#include "system/plugged_ports.h"

namespace kanbelogen {

/// The columns of a port list: ポート, ボード (the board's id), 名前, USB ID ("2341:0043"),
/// シリアル番号, 説明; "-" for what is not known.
TableRow PortTableHeader();
TableRow PortTableRow(const PluggedPort& port);

/// The port for upload or play without --port: the one plugged-in port whose board is board's
/// (upload) or, without board (play), the one whose board is known. It is told at once on
/// standard error ("つながったボード Arduino Uno (arduino:avr:uno) のポート /dev/ttyACM0 を使い
/// ます。"). With none or several, nothing: the reason and the ports, lined up under a header,
/// are on standard error, and the command exits with kExitUsage.
std::optional<std::string> ChoosePluggedPort(const std::vector<PluggedPort>& ports,
                                             const BoardDefinition* board, Terminal& terminal);

}  // namespace kanbelogen
