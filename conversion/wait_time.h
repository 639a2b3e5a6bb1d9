#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kanbelogen {

/// The wait value of a command line's last W field (first character "W" or "w"), or 0 when the
/// line holds no W field. A value text that is not numeric gives 1; a value below 32767 gives
/// itself rounded halves to even; 32767 and above give 32767. std::nullopt when any W field's
/// numeric value rounds below -32768: the conversion stops at such a line.
std::optional<int16_t> GetWaitTime(std::string_view line);

}  // namespace kanbelogen
