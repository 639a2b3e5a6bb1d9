/*
 * Finds a USB id's board by a linear search through catalogs, boards and their ids, returning its
 * own strings, which outlive the catalogs.
 */
#include "arduino/usb_board_match.h"

#include <algorithm>

namespace kanbelogen {

std::optional<UsbBoardMatch> MatchUsbBoard(const std::vector<BoardCatalog>& catalogs, UsbId id) {
  for (const BoardCatalog& catalog : catalogs) {
    for (const ListedBoard& board : catalog.Boards()) {
      if (std::find(board.usbIds.begin(), board.usbIds.end(), id) != board.usbIds.end()) {
        return UsbBoardMatch{QualifiedBoardId(board.key), board.name};
      }
    }
  }
  return std::nullopt;
}

}  // namespace kanbelogen
