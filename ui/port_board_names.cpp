/*
 * Names a USB board from its ids by searching the installed catalogs, which are read on the first
 * call.
 */
#include "ui/port_board_names.h"

#include <memory>
#include <optional>
#include <vector>

#include "arduino/usb_board_match.h"
#include "system/plugged_ports.h"

namespace kanbelogen {

BoardNamer InstalledBoardNamer() {
  // Held by shared_ptr so that copies of the returned function share one loaded list.
  auto catalogs = std::make_shared<std::optional<std::vector<BoardCatalog>>>();
  return [catalogs](quint16 vendorId, quint16 productId) {
    if (!*catalogs) *catalogs = ReadInstalledCatalogs(std::nullopt);
    const auto board = MatchUsbBoard(**catalogs, UsbId{vendorId, productId});
    return board ? QString::fromStdString(board->name) : QString();
  };
}

}  // namespace kanbelogen
