/*
 * Prints the plugged-in ports in one of three forms. RunPorts takes the list once from
 * ListPluggedPorts, builds the whole text and writes it with a single Output call; --json is
 * tested first, so it wins on a terminal too. The two table forms share PortTableRow, while the
 * JSON objects are put together here.
 */
#include "cli/ports_command.h"

#include <cstdio>

#include "cli/json_text.h"
#include "cli/port_choice.h"

namespace kanbelogen {
namespace {

std::string JsonOrNull(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : "null";
}

std::string JsonId(const std::optional<uint16_t>& id) {
  if (!id) return "null";
  // "0x", four digits and the NUL fill exactly seven bytes: 0x43 becomes "0x0043".
  char text[7];
  std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(*id));
  return JsonString(text);
}

std::string JsonPort(const PluggedPort& port) {
  const SerialPortInfo& info = port.info;
  // An unknown board or id is written as null, while the serial number, manufacturer and
  // description stay strings even when empty.
  return "{\"port\":" + JsonString(info.port) +
         ",\"board\":" + JsonOrNull(port.board ? std::optional(port.board->id) : std::nullopt) +
         ",\"boardName\":" +
         JsonOrNull(port.board ? std::optional(port.board->name) : std::nullopt) +
         ",\"vid\":" + JsonId(info.vendorId) + ",\"pid\":" + JsonId(info.productId) +
         ",\"serialNumber\":" + JsonString(info.serialNumber) +
         ",\"manufacturer\":" + JsonString(info.manufacturer) +
         ",\"description\":" + JsonString(info.description) + "}";
}

}  // namespace

int RunPorts(const PortsArguments& arguments, Terminal& terminal,
             const SerialPortLister& listPorts) {
  const std::vector<PluggedPort> ports = ListPluggedPorts(listPorts, arguments.core);
  std::string text;
  if (arguments.json) {
    text = "[";
    for (std::size_t i = 0; i < ports.size(); ++i) {
      // The separator goes before each object, so no comma trails the last one and an empty list
      // still closes as a valid array.
      text += (i == 0 ? "\n  " : ",\n  ") + JsonPort(ports[i]);
    }
    text += "\n]\n";
  } else if (terminal.standardOutputIsTerminal) {
    std::vector<TableRow> rows;
    for (const PluggedPort& port : ports) rows.push_back(PortTableRow(port));
    text = AlignedTable(PortTableHeader(), rows);
  } else {
    for (const PluggedPort& port : ports) text += TabSeparatedRow(PortTableRow(port));
  }
  terminal.Output(text);
  return kExitSuccess;
}

}  // namespace kanbelogen
