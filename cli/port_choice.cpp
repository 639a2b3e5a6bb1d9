/*
 * Turns plugged-in ports into table rows and picks the port to use when the user named none.
 * PortTableRow fills its cells in the order PortTableHeader names them, and both the ports command
 * and the refusal in ChoosePluggedPort print this pair, so a column has to change in both
 * functions.
 */
#include "cli/port_choice.h"

#include <cstdio>

#include "arduino/terminal_text.h"

namespace kanbelogen {
namespace {

std::string Hex(uint16_t value) {
  // Holds four hex digits and the terminating NUL: 0x43 gives "0043", and no uint16_t needs more.
  char text[5];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value));
  return text;
}

std::string OrDash(std::string text) {
  return text.empty() ? "-" : text;
}

/// The board's key, as a match names it: "arduino:avr:nano" for "nano:cpu=atmega168".
std::string QualifiedKey(const BoardDefinition& board) {
  // An id without options has no colon; find then gives npos and substr keeps the whole id.
  return QualifiedBoardId(board.id.substr(0, board.id.find(':')));
}

std::string PortList(const std::vector<PluggedPort>& ports) {
  if (ports.empty()) return "シリアルポートはありません。\n";
  std::vector<TableRow> rows;
  for (const PluggedPort& port : ports) rows.push_back(PortTableRow(port));
  return AlignedTable(PortTableHeader(), rows);
}

}  // namespace

TableRow PortTableHeader() {
  return {"ポート", "ボード", "名前", "USB ID", "シリアル番号", "説明"};
}

TableRow PortTableRow(const PluggedPort& port) {
  const SerialPortInfo& info = port.info;
  // The pair needs both ids; with either one missing the text stays empty and OrDash turns it into
  // a dash.
  const std::string usb = info.vendorId && info.productId
                              ? Hex(*info.vendorId) + ":" + Hex(*info.productId)
                              : std::string();
  return {TableCell(info.port),
          port.board ? TableCell(port.board->id) : "-",
          port.board ? TableCell(port.board->name) : "-",
          OrDash(usb),
          OrDash(TableCell(info.serialNumber)),
          OrDash(TableCell(info.description))};
}

std::optional<std::string> ChoosePluggedPort(const std::vector<PluggedPort>& ports,
                                             const BoardDefinition* board, Terminal& terminal) {
  std::vector<const PluggedPort*> matching;
  for (const PluggedPort& port : ports) {
    if (port.board && (board == nullptr || port.board->id == QualifiedKey(*board))) {
      matching.push_back(&port);
    }
  }
  if (matching.size() == 1) {
    const PluggedPort& port = *matching.front();
    terminal.Progress(VisibleOnTerminal("つながったボード " + port.board->name + " (" +
                                        port.board->id + ") のポート " + port.info.port +
                                        " を使います。") +
                      "\n");
    // The caller gets the port name as the system gave it, fit for opening; only the message went
    // through VisibleOnTerminal.
    return port.info.port;
  }
  const std::string what = board != nullptr ? board->name + " のつながった" : "ボードのつながった";
  const std::string reason = matching.empty()
                                 ? what + "ポートが見つかりません。--port PORT で指定してください。"
                                 : what + "ポートが " + std::to_string(matching.size()) +
                                       " 個あります。--port PORT で選んでください。";
  // Lists every port, not just the matching ones, so that the user can name one whose board was
  // not recognized.
  terminal.standardError += "kanbelogen: " + VisibleOnTerminal(reason) + "\n" + PortList(ports);
  return std::nullopt;
}

}  // namespace kanbelogen
