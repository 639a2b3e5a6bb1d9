#include "cli/table_size.h"

namespace kanbelogen {

std::size_t TableBytes(const ConversionResult& result, int16_t modeIndex) {
  constexpr std::size_t kServoRowBytes = 27;
  constexpr std::size_t kDigitalRowBytes = 9;
  constexpr std::size_t kHeaderBytes = 6 * 14;
  // The header block is written whenever a wireless conversion writes anything at all.
  const bool headers = modeIndex == kWirelessMode && !result.resultText.empty();
  return result.servoFrames.size() * kServoRowBytes +
         result.digitalFrames.size() * kDigitalRowBytes + (headers ? kHeaderBytes : 0);
}

}  // namespace kanbelogen
