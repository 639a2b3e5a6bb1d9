/*
 * Reads one pose field by splitting it at its sign and reading the text on either side as decimal
 * numbers.
 */
#include "conversion/pose_field.h"

#include <cstdint>
#include <optional>

#include "conversion/calibration.h"
#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

std::optional<int> ReadChannel(std::string_view text) {
  const std::optional<double> value = ParseNumericText(text);
  if (!value) return std::nullopt;
  // Rounding comes before the range check: "-0.4" becomes channel 0, while "19.5" becomes 20 and
  // is refused.
  const std::optional<int16_t> channel = RoundToInt16(*value);
  if (!channel || *channel < 0 || *channel >= kChannelCount) return std::nullopt;
  return *channel;
}

}  // namespace

bool ReadPoseField(std::string_view field, PoseField& result) {
  if (bool wellFormed = false; ReadPlainPoseField(field, result, wellFormed)) return wellFormed;
  std::size_t sign = field.find('+');
  if (sign == std::string_view::npos) sign = field.find('-');
  if (sign == std::string_view::npos) return false;
  const std::optional<int> channel = ReadChannel(field.substr(0, sign));
  if (!channel) return false;
  // Set before the offset is read, so a non-numeric offset leaves offsetNumeric false and still
  // counts as success.
  result = PoseField{*channel, field[sign] == '+', false, 0};
  if (const std::optional<double> offset = ParseNumericText(field.substr(sign + 1))) {
    const std::optional<int16_t> rounded = RoundToInt16(*offset);
    if (!rounded) return false;
    result.offsetNumeric = true;
    result.offset = *rounded;
  }
  return true;
}

}  // namespace kanbelogen
