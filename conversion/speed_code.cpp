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
  if (v <= 39) return static_cast<int16_t>(std::nearbyint(v / 5.0 + 7.0));
  return 15;
}

/// The speed code of one S field's value text; `inRange` turns false when the value rounds
/// outside 16 bits (the code then comes from the nearer bound).
int16_t CodeForValueText(std::string_view valueText, bool& inRange) {
  const std::optional<double> value = ParseNumericText(valueText);
  if (!value) return kNotNumericCode;
  if (const std::optional<int16_t> v = RoundToInt16(*value)) return CodeForValue(*v);
  inRange = false;
  return CodeForValue(*value > 0 ? int16_t{32767} : int16_t{-32768});
}

int16_t ScanSpeedCode(std::string_view line, bool& inRange) {
  int16_t code = 0;
  ForEachField(line, [&](std::string_view field) {
    if (!field.empty() && IsLetter(field.front(), 'S')) {
      code = CodeForValueText(field.substr(1), inRange);
    }
    return true;
  });
  return code;
}

}  // namespace

int16_t GetSpeedCode(std::string_view line) {
  bool inRange = true;
  return ScanSpeedCode(line, inRange);
}

std::optional<int16_t> ReadSpeedCode(std::string_view line) {
  bool inRange = true;
  const int16_t code = ScanSpeedCode(line, inRange);
  if (!inRange) return std::nullopt;
  return code;
}

}  // namespace kanbelogen
