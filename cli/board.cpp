/*
 * Looks boards up in a fixed table. Both functions hand out views of that one static table, so
 * what they return stays valid while the program runs and must not be freed.
 */
#include "cli/board.h"

#include <algorithm>
#include <array>

namespace kanbelogen {
namespace {

// RAM and upload limits as the Arduino AVR boards declare them.
constexpr std::array kBoards{
    Board{"uno", 2048, 32256},
    Board{"nano", 2048, 30720},
    Board{"mega", 8192, 253952},
    Board{"leonardo", 2560, 28672},
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters alone, whatever the locale: "UNO" finds "uno".
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::span<const Board> KnownBoards() {
  return kBoards;
}

const Board* FindBoard(std::string_view name) {
  for (const Board& board : kBoards) {
    if (EqualIgnoringCase(board.name, name)) return &board;
  }
  return nullptr;
}

}  // namespace kanbelogen
