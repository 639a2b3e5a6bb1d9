#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "arduino/board_catalog.h"
#include "arduino/tool_failure.h"
#include "result/result.h"

namespace kanbelogen {

/// What a linked sketch occupies on the chip.
struct SectionSizes {
  std::size_t flashBytes = 0;  ///< .text, .data and .bootloader: what is written to flash
  std::size_t ramBytes = 0;    ///< .data, .bss and .noinit: RAM before the stack takes its part
};

/// Reads the sections of `avr-size -A` output (name, size, address a line). Nothing when no
/// .text section is listed.
std::optional<SectionSizes> ReadSectionSizes(std::string_view avrSizeOutput);

/// Whether a sketch of sizes fits board; a kTooLarge failure says why not and, when the tables
/// are in RAM (tablesInFlash false) and moving them would help, how.
Result<void, FailureKind> CheckSizesFit(const SectionSizes& sizes, const BoardDefinition& board,
                                        bool tablesInFlash);

}  // namespace kanbelogen
