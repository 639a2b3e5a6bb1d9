/*
 * Pairs the serial ports with boards known from their USB ids. ListPluggedPorts first takes over
 * the ports, and reads the installed cores' catalogs only once a port shows both ids, then matches
 * each such port against all catalogs.
 */
#include "system/plugged_ports.h"

#include <algorithm>

#include "system/installed_core.h"

namespace kanbelogen {

std::vector<BoardCatalog> ReadInstalledCatalogs(const std::optional<std::string>& chosenCore) {
  std::vector<BoardCatalog> catalogs;
  for (const FoundCore& core :
       InstalledArduinoCores(ThisSystem(), ProcessEnvironment, chosenCore)) {
    if (auto read = ReadInstalledCore(core.folder)) {
      catalogs.push_back(ReadBoardCatalog(std::move(read->boardsText), read->platformText));
    }
  }
  return catalogs;
}

std::vector<PluggedPort> ListPluggedPorts(const SerialPortLister& listPorts,
                                          const std::optional<std::string>& chosenCore) {
  std::vector<PluggedPort> ports;
  for (SerialPortInfo& info : listPorts()) ports.push_back(PluggedPort{std::move(info), {}});
  const auto usb = [](const PluggedPort& port) {
    return port.info.vendorId && port.info.productId;
  };
  // Without this early return, every call would read the cores' files even with nothing to match.
  if (std::none_of(ports.begin(), ports.end(), usb)) return ports;
  const std::vector<BoardCatalog> catalogs = ReadInstalledCatalogs(chosenCore);
  for (PluggedPort& port : ports) {
    if (usb(port)) {
      // Both ids are known to be set here, because usb has just tested them.
      port.board = MatchUsbBoard(catalogs, UsbId{*port.info.vendorId, *port.info.productId});
    }
  }
  return ports;
}

}  // namespace kanbelogen
