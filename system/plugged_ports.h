#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/usb_board_match.h"
#include "system/serial_ports.h"

namespace kanbelogen {

/// The boards of every installed core (InstalledArduinoCores for this system and the process's
/// environment, chosenCore's first), in that order; a core whose files cannot be read is passed
/// over.
std::vector<BoardCatalog> ReadInstalledCatalogs(const std::optional<std::string>& chosenCore);

/// A serial port and the board it most likely is.
struct PluggedPort {
  SerialPortInfo info;
  std::optional<UsbBoardMatch> board;  ///< nothing for a port without USB ids no core names
};

/// The ports listPorts gives, in its order, each with the board whose USB ids it shows
/// (MatchUsbBoard) among the installed cores' boards (ReadInstalledCatalogs). The cores are read
/// only when a port has USB ids.
std::vector<PluggedPort> ListPluggedPorts(const SerialPortLister& listPorts,
                                          const std::optional<std::string>& chosenCore);

}  // namespace kanbelogen
