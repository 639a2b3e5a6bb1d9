/*
 * Finds which serial ports a sketch can use by looking up the board's chip and reading its port
 * table, whose order the answers keep. A chip that is not found is treated as one without ports:
 * an empty list, an empty name, no bridge, or kNoSerialPort.
 */
#include "arduino/board_serial_ports.h"

#include <algorithm>

#include "arduino/microcontroller.h"

namespace kanbelogen {

std::vector<std::string> SerialPortsOf(const BoardDefinition& board) {
  std::vector<std::string> ports;
  if (const Microcontroller* chip = FindMicrocontroller(board.mcu)) {
    for (const SerialPort& port : chip->serialPorts) ports.emplace_back(port.name);
  }
  return ports;
}

std::string DefaultSerialPort(const BoardDefinition& board) {
  const Microcontroller* chip = FindMicrocontroller(board.mcu);
  const SerialPort* port = chip != nullptr ? PinSerialPort(*chip) : nullptr;
  return port != nullptr ? std::string(port->name) : std::string();
}

std::optional<BridgePorts> BridgePortsOf(const BoardDefinition& board) {
  const Microcontroller* chip = FindMicrocontroller(board.mcu);
  if (chip == nullptr || chip->serialPorts.empty()) return std::nullopt;
  const SerialPort& computer = chip->serialPorts.front();
  // The first port is the computer's end, so the search starts at the second and passes over USB
  // ports, which have no pins for the controller.
  for (const SerialPort& port : chip->serialPorts.subspan(1)) {
    if (!port.usb) return BridgePorts{std::string(computer.name), std::string(port.name)};
  }
  return BridgePorts{std::string(computer.name), std::string(computer.name)};
}

Result<void, SketchPortKind> CheckSketchSerialPort(const BoardDefinition& board,
                                                   std::string_view port) {
  const std::vector<std::string> ports = SerialPortsOf(board);
  if (ports.empty()) {
    return Failure<SketchPortKind>{
        SketchPortKind::kNoSerialPort,
        board.name + " にはスケッチが使えるシリアルポートがありません。"};
  }
  // An exact match on the name, so "serial1" does not pass for "Serial1".
  if (std::find(ports.begin(), ports.end(), port) != ports.end()) return {};
  std::string list;
  for (const std::string& name : ports) list += (list.empty() ? "" : ", ") + name;
  return Failure<SketchPortKind>{
      SketchPortKind::kNotOnBoard,
      std::string(port) + " は " + board.name + " にありません（使えるポート: " + list + "）。"};
}

}  // namespace kanbelogen
