#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/usb_board_match.h"
#include "cli/command_line.h"
#include "cli/text_table.h"
#include "system/serial_ports.h"

namespace kanbelogen {

/// A serial port and the board it most likely is.
struct PluggedPort {
  SerialPortInfo info;
  std::optional<UsbBoardMatch> board;  ///< nothing for a port without USB ids no core names
};

/// The ports listPorts gives, each with the board whose USB ids it shows (MatchUsbBoard) among
/// the installed cores' boards (InstalledArduinoCores, chosenCore's first); a core that cannot be
/// read is passed over.
std::vector<PluggedPort> ListPluggedPorts(const SerialPortLister& listPorts,
                                          const std::optional<std::string>& chosenCore);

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
