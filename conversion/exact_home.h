#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "conversion/pose_field.h"

namespace kanbelogen {

/// A home position on which double arithmetic is exact: a whole number of sixteenths (90, 90.5,
/// 80.25, 0.0625) below 10^6 in magnitude. Every channel value a pose field sets from it, and
/// 221 minus that value, is then a whole number of sixteenths too, which double precision holds
/// exactly and which is a decimal of at most four places, so it is computed and written in
/// integers: each gives exactly the text and number that PoseFieldValue followed by
/// AppendChannelValueText gives.
class ExactHome {
 public:
  /// The most characters Write writes: a sign, 7 digits, a point and 4 digits, with room to
  /// spare for whole-word copies.
  static constexpr std::size_t kLongestText = 16;

  /// `home` as an exact home, or std::nullopt when it is no whole number of sixteenths, is 10^6
  /// or more in magnitude, or is not finite.
  static std::optional<ExactHome> From(double home);

  /// The channel value a pose field sets from this home (as PoseFieldValue), in sixteenths.
  int64_t FieldValue(const PoseField& field) const {
    if (!field.offsetNumeric) return 0;
    const int64_t offset = int64_t{field.offset} * kUnit;
    if (field.plus) {
      const int64_t value = scaled_ + offset;
      return value > 220 * kUnit ? 220 * kUnit : value;
    }
    const int64_t value = scaled_ - offset;
    return value < kUnit ? kUnit : value;
  }

  /// The output value of an inverted channel holding `value`: 221 minus it, in sixteenths.
  static int64_t Inverted(int64_t value) { return 221 * kUnit - value; }

  /// The number `value` (in sixteenths) stands for.
  static double Number(int64_t value) { return static_cast<double>(value) * (1.0 / kUnit); }

  /// Writes `value` (in sixteenths) as AppendChannelValueText writes its number, into `out`,
  /// which has room for kLongestText characters; returns the count written.
  static std::size_t Write(int64_t value, char* out) {
    // Channel values are nearly always whole numbers from 0 to 999.
    const auto whole = static_cast<uint64_t>(value) / kUnit;
    if (value >= 0 && value % kUnit == 0 && whole < kSmallWholeCount) {
      std::memcpy(out, kSmallWholes[whole].text, sizeof kSmallWholes[whole].text);
      return kSmallWholes[whole].length;
    }
    return WriteAny(value, out);
  }

 private:
  static constexpr int64_t kUnit = 16;

  /// A whole number below kSmallWholeCount as text, padded to four characters.
  struct SmallWhole {
    char text[4];
    unsigned char length;
  };
  static constexpr std::size_t kSmallWholeCount = 1000;
  static std::array<SmallWhole, kSmallWholeCount> MakeSmallWholes();
  static const std::array<SmallWhole, kSmallWholeCount> kSmallWholes;

  static std::size_t WriteAny(int64_t value, char* out);
  static char* WriteWhole(uint64_t whole, char* out);

  explicit ExactHome(int64_t scaled) : scaled_(scaled) {}

  int64_t scaled_;
};

}  // namespace kanbelogen
