#include "conversion/wait_time.h"

#include "conversion/numeric_text.h"
#include "conversion/script_lines.h"

namespace kanbelogen {
namespace {

constexpr int16_t kNotNumericWait = 1;
constexpr int16_t kLongestWait = 32767;

/// The wait of one W field's value text; std::nullopt when its value rounds below -32768.
std::optional<int16_t> WaitForValueText(std::string_view valueText) {
  const std::optional<double> value = ParseNumericText(valueText);
  if (!value) return kNotNumericWait;
  if (*value >= kLongestWait) return kLongestWait;
  return RoundToInt16(*value);
}

}  // namespace

std::optional<int16_t> GetWaitTime(std::string_view line) {
  std::optional<int16_t> wait = 0;
  ForEachField(line, [&](std::string_view field) {
    if (field.empty() || !IsLetter(field.front(), 'W')) return true;
    wait = WaitForValueText(field.substr(1));
    return wait.has_value();
  });
  return wait;
}

}  // namespace kanbelogen
