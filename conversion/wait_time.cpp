#include "conversion/wait_time.h"

#include "conversion/numeric_text.h"
#include "conversion/script_lines.h"

namespace kanbelogen {
namespace {

constexpr int16_t kNotNumericWait = 1;
constexpr int16_t kLongestWait = 32767;

int16_t WaitForValueText(std::string_view valueText, bool& inRange) {
  const std::optional<double> value = ParseNumericText(valueText);
  if (!value) return kNotNumericWait;
  if (*value >= kLongestWait) return kLongestWait;
  if (const std::optional<int16_t> wait = RoundToInt16(*value)) return *wait;
  inRange = false;
  return -32768;
}

int16_t ScanWaitTime(std::string_view line, bool& inRange) {
  int16_t wait = 0;
  ForEachField(line, [&](std::string_view field) {
    if (!field.empty() && IsLetter(field.front(), 'W')) {
      wait = WaitForValueText(field.substr(1), inRange);
    }
    return true;
  });
  return wait;
}

}  // namespace

int16_t GetWaitTime(std::string_view line) {
  bool inRange = true;
  return ScanWaitTime(line, inRange);
}

std::optional<int16_t> ReadWaitTime(std::string_view line) {
  bool inRange = true;
  const int16_t wait = ScanWaitTime(line, inRange);
  if (!inRange) return std::nullopt;
  return wait;
}

}  // namespace kanbelogen
