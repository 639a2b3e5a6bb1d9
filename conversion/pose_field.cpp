#include "conversion/pose_field.h"

#include "conversion/calibration.h"
#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

constexpr double kHighestAfterPlus = 220.0;
constexpr double kLowestAfterMinus = 1.0;

std::optional<int> ReadChannel(std::string_view text) {
  const std::optional<double> value = ParseNumericText(text);
  if (!value) return std::nullopt;
  const std::optional<int16_t> channel = RoundToInt16(*value);
  if (!channel || *channel < 0 || *channel >= kChannelCount) return std::nullopt;
  return *channel;
}

}  // namespace

std::optional<PoseField> ReadPoseField(std::string_view field) {
  std::size_t sign = field.find('+');
  if (sign == std::string_view::npos) sign = field.find('-');
  if (sign == std::string_view::npos) return std::nullopt;
  const std::optional<int> channel = ReadChannel(field.substr(0, sign));
  if (!channel) return std::nullopt;
  PoseField result;
  result.channel = *channel;
  result.plus = field[sign] == '+';
  if (const std::optional<double> offset = ParseNumericText(field.substr(sign + 1))) {
    result.offset = RoundToInt16(*offset);
    if (!result.offset) return std::nullopt;
  }
  return result;
}

double PoseFieldValue(const PoseField& field, double home) {
  if (!field.offset) return 0.0;
  if (field.plus) {
    const double value = home + *field.offset;
    return value > kHighestAfterPlus ? kHighestAfterPlus : value;
  }
  const double value = home - *field.offset;
  return value < kLowestAfterMinus ? kLowestAfterMinus : value;
}

}  // namespace kanbelogen
