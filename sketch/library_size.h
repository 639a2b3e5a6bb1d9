#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "arduino/board_catalog.h"
#include "sketch/library_sketch.h"

namespace kanbelogen {

/// The bytes the tables of every motion of a library take in mode: each motion's TableBytes.
std::size_t LibraryTableBytes(std::span<const LibraryMotion> motions, ConversionMode mode);

/// The largest motions by their tables in mode, largest first and at most three, for a message:
/// "walk.msf 5400 B、bow.msf 300 B".
std::string LargestMotionsText(std::span<const LibraryMotion> motions, ConversionMode mode);

/// Where a library's tables go on a board.
struct LibraryPlacement {
  std::size_t tableBytes = 0;
  /// In program memory: asked for, or because they do not fit the board's RAM.
  bool flash = false;
  /// Set when flash was not asked for, only needed: for a note to the user.
  bool movedToFlash = false;
};

/// Why a library cannot go onto a board.
enum class LibrarySizeProblem { kTooLarge };

/// Places the tables of motions in mode on board: in RAM when they fit it (TablesNeedFlash) and
/// flash was not asked for, else in flash. Fails, naming the largest motions, when the tables
/// alone are larger than the board's flash; the rest of the program comes on top of them, and
/// only its build can tell whether that fits. Without a board the tables go where asked.
Result<LibraryPlacement, LibrarySizeProblem> PlaceLibraryTables(
    std::span<const LibraryMotion> motions, ConversionMode mode, const BoardDefinition* board,
    bool flashAsked);

}  // namespace kanbelogen
