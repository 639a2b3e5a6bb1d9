#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "conversion/calibration.h"
#include "conversion/numeric_text.h"
#include "conversion/script_lines.h"

namespace kanbelogen {

// Inline, as every field of a script is read: made out of line, the field read is written and
// read back in pieces at every call.

/// One pose field read: channel, sign and offset.
struct PoseField {
  int channel = 0;             ///< 0 to 19
  bool plus = true;            ///< the sign: "+" or "-"
  bool offsetNumeric = false;  ///< false when the offset text is not numeric (such as empty)
  int16_t offset = 0;          ///< the rounded offset, when numeric
};

/// The position of a pose field's sign: its first "+", or in a field without "+" its first "-";
/// npos when it holds neither.
inline std::size_t PoseFieldSign(std::string_view field) {
  std::size_t minus = std::string_view::npos;
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] == '+') return at;
    if (field[at] == '-' && minus == std::string_view::npos) minus = at;
  }
  return minus;
}

/// Reads a pose field "<channel><sign><offset>" into `result`. The sign is the first "+", or the
/// first "-" in a field without "+". False (the line is malformed) when the field holds no sign,
/// its channel text is not numeric or rounds outside 0 to 19, or its numeric offset rounds outside
/// -32768 to 32767. A non-numeric offset is no error: the field sets its channel to 0.
inline bool ReadPoseField(std::string_view field, PoseField& result) {
  using Read = RoundedNumber::Read;
  const std::size_t sign = PoseFieldSign(field);
  if (sign == std::string_view::npos) return false;
  const RoundedNumber channel = ReadRoundedNumericText(field.substr(0, sign));
  if (channel.read != Read::kRead || channel.value < 0 || channel.value >= kChannelCount) {
    return false;
  }
  const RoundedNumber offset = ReadRoundedNumericText(field.substr(sign + 1));
  if (offset.read == Read::kOutOfRange) return false;
  result = PoseField{channel.value, field[sign] == '+', offset.read == Read::kRead, offset.value};
  return true;
}

/// Reads the fields of a pose line in order, calling `visit(field, text)` with each field read
/// and its text; false at the first malformed field (the fields after it are not read).
template <typename Visit>
bool ReadPoseFields(std::string_view line, Visit&& visit) {
  return ForEachField(line, [&](std::string_view text) {
    PoseField field;
    if (!ReadPoseField(text, field)) return false;
    visit(field, text);
    return true;
  });
}

/// The channel value a pose field sets, starting from the channel's home position: home plus the
/// offset, at most 220, for "+"; home minus the offset, at least 1, for "-"; 0 for a non-numeric
/// offset.
inline double PoseFieldValue(const PoseField& field, double home) {
  if (!field.offsetNumeric) return 0.0;
  if (field.plus) {
    const double value = home + field.offset;
    return value > 220.0 ? 220.0 : value;
  }
  const double value = home - field.offset;
  return value < 1.0 ? 1.0 : value;
}

}  // namespace kanbelogen
