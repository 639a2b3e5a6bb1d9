#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kanbelogen {

/// One pose field read: channel, sign and offset.
struct PoseField {
  int channel = 0;                ///< 0 to 19
  bool plus = true;               ///< the sign: "+" or "-"
  std::optional<int16_t> offset;  ///< the rounded offset; std::nullopt when it is not numeric
};

/// Reads a pose field "<channel><sign><offset>". The sign is the first "+", or the first "-" in a
/// field without "+". std::nullopt (the line is malformed) when the field holds no sign, its
/// channel text is not numeric or rounds outside 0 to 19, or its numeric offset rounds outside
/// -32768 to 32767. A non-numeric offset (such as the empty text) is no error.
std::optional<PoseField> ReadPoseField(std::string_view field);

/// The channel value a pose field sets, starting from the channel's home position: home plus the
/// offset, at most 220, for "+"; home minus the offset, at least 1, for "-"; 0 for a non-numeric
/// offset.
double PoseFieldValue(const PoseField& field, double home);

}  // namespace kanbelogen
