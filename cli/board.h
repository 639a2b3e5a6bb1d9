#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kanbelogen {

/// An Arduino board that `check` measures motions against.
struct Board {
  std::string_view name;   ///< as given to --board
  std::size_t ramBytes;    ///< static RAM
  std::size_t flashBytes;  ///< program memory left to the sketch beside the boot loader
};

/// The boards `check` knows, the default (uno) first.
std::span<const Board> KnownBoards();

/// The board called name (ignoring letter case), or nullptr.
const Board* FindBoard(std::string_view name);

}  // namespace kanbelogen
