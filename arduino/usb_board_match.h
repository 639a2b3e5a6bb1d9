#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"

namespace kanbelogen {

/// The board a plugged-in USB device most likely is.
struct UsbBoardMatch {
  std::string id;    ///< as lists show it: "arduino:avr:leonardo"
  std::string name;  ///< "Arduino Leonardo"

  bool operator==(const UsbBoardMatch&) const = default;
};

/// The board that shows itself on USB as id: the first board, of the catalogs in their order
/// and each catalog's in the order of its boards.txt, whose usbIds hold it. Nothing when none
/// does (a USB serial adapter, a board whose core names no ids).
std::optional<UsbBoardMatch> MatchUsbBoard(const std::vector<BoardCatalog>& catalogs, UsbId id);

}  // namespace kanbelogen
