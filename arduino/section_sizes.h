#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "arduino/board_catalog.h"

namespace kanbelogen {

/// What a linked sketch occupies on the chip.
struct SectionSizes {
  std::size_t flashBytes = 0;  ///< .text, .data and .bootloader: what is written to flash
  std::size_t ramBytes = 0;    ///< .data, .bss and .noinit: RAM before the stack takes its part
};

/// Reads the sections of `avr-size -A` output (name, size, address a line). Nothing when no
/// .text section is listed.
std::optional<SectionSizes> ReadSectionSizes(std::string_view avrSizeOutput);

/// The message that says why a sketch of sizes does not fit board, or nothing when it fits. When
/// the tables are in RAM (tablesInFlash false) and moving them would help, it says how.
std::optional<std::string> SizeProblem(const SectionSizes& sizes, const BoardDefinition& board,
                                       bool tablesInFlash);

}  // namespace kanbelogen
