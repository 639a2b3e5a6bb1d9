#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kanbelogen {

/// The speed code of a command line's last S field (first character "S" or "s"), or 0 when the
/// line holds no S field. A value text that is not numeric gives 15; otherwise v, its value
/// rounded halves to even, gives 4 for 1, 7 for 2 to 4, round(v / 5 + 7) up to 39, 15 from 40.
/// std::nullopt when any S field's numeric value rounds outside -32768 to 32767: the conversion
/// stops at such a line.
std::optional<int16_t> GetSpeedCode(std::string_view line);

}  // namespace kanbelogen
