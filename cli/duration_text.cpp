/*
 * Formats a signed millisecond count as decimal seconds with integer arithmetic alone.
 */
#include "cli/duration_text.h"

namespace kanbelogen {

std::string SecondsText(int64_t milliseconds) {
  const bool negative = milliseconds < 0;
  // Negating as unsigned stays defined even for INT64_MIN, whose magnitude int64_t cannot hold.
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(milliseconds) : static_cast<uint64_t>(milliseconds);
  std::string fraction = std::to_string(magnitude % 1000);
  // Pads to three digits, so 5007 gives "5.007" and not "5.7".
  fraction.insert(0, 3 - fraction.size(), '0');
  return (negative ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction;
}

}  // namespace kanbelogen
