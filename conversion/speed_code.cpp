/*
 * Walks a command line's fields and turns the value text of each S field into a speed code, a
 * later field replacing the code of an earlier one.
 */
#include "conversion/speed_code.h"

#include <cmath>

#include "conversion/numeric_text.h"
#include "conversion/script_lines.h"

namespace kanbelogen {
namespace {

constexpr int16_t kNotNumericCode = 15;

int16_t CodeForValue(int16_t v) {
  if (v == 1) return 4;
  if (v >= 2 && v <= 4) return 7;
  // Takes 0 and negative values too: -38 gives -0.6, so -1. Fifths never land on a half, so no tie
  // arises.
  if (v <= 39) return static_cast<int16_t>(std::nearbyint(v / 5.0 + 7.0));
  return 15;
}

/// The speed code of one S field's value text; std::nullopt when its value rounds outside 16
/// bits.
std::optional<int16_t> CodeForValueText(std::string_view valueText) {
  const std::optional<double> value = ParseNumericText(valueText);
  if (!value) return kNotNumericCode;
  const std::optional<int16_t> v = RoundToInt16(*value);
  if (!v) return std::nullopt;
  return CodeForValue(*v);
}

}  // namespace

std::optional<int16_t> GetSpeedCode(std::string_view line) {
  std::optional<int16_t> code = 0;
  ForEachField(line, [&](std::string_view field) {
    if (field.empty() || !IsLetter(field.front(), 'S')) return true;
    code = CodeForValueText(field.substr(1));
    // Stops the walk on failure, so a later S field cannot replace std::nullopt.
    return code.has_value();
  });
  return code;
}

}  // namespace kanbelogen
