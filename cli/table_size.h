#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/conversion.h"

namespace kanbelogen {

/// The bytes that the arrays of a converted motion's text occupy: 27 per Datas row, 9 per
/// DGDatas row and, when a wireless conversion wrote any text, 14 for each of the six header
/// arrays. They sit in RAM, or in program memory when the text is written with --flash.
std::size_t TableBytes(const ConversionResult& result, int16_t modeIndex);

}  // namespace kanbelogen
