#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kanbelogen {

/// The most characters a channel value's text takes: a negative number of subnormal size is "-0.",
/// 323 zeros and 15 digits.
inline constexpr std::size_t kLongestChannelValueText = 344;

/// Writes a channel value as the sketch writes it: at most 15 significant digits in plain decimal
/// (never exponent notation), a leading "-" when negative, a point only before a fraction, no
/// trailing zeros in the fraction (110, 110.5, -2, 0.001). Zero of either sign, and any value that
/// is not finite, is "0". `out` has room for kLongestChannelValueText characters; returns the end
/// of the text. `spelled` becomes the number the text spells (the double nearest to it), which
/// equals `value` whenever `value` has at most 15 significant digits.
inline char* WriteChannelValueText(double value, char* out, double& spelled);

/// The number the text of `value` spells: `value` itself whenever it has at most 15 significant
/// digits, as nearly every channel value has; 0 for zero of either sign and for values that are
/// not finite.
inline double SpelledChannelValue(double value);

/// Appends the text WriteChannelValueText writes; returns the number it spells.
double AppendChannelValueText(std::string& out, double value);

/// The text WriteChannelValueText writes.
std::string ChannelValueText(double value);

/// WriteChannelValueText and SpelledChannelValue for the values that are no short decimal (below).
char* WriteOtherChannelValueText(double value, char* out, double& spelled);
double SpelledOtherChannelValue(double value);

// Nearly every channel value is a short decimal: a whole number or a number of sixteenths below
// 10^6 in magnitude, which is what homes such as 90 or 80.5 give. Such a value has at most 11
// digits, so it spells itself, and its text is its whole part and the sixteenths' fraction; it is
// written here, inline, from two small tables.
namespace short_decimal {

/// The texts of the whole numbers 0 to 999, each padded to four characters so that it is copied
/// in one piece, and their lengths.
struct SmallWholes {
  static constexpr int kCount = 1000;
  char text[kCount][4] = {};
  unsigned char length[kCount] = {};

  constexpr SmallWholes() {
    for (int number = 0; number < kCount; ++number) {
      const int digits = number >= 100 ? 3 : number >= 10 ? 2 : 1;
      for (int at = digits - 1, rest = number; at >= 0; --at, rest /= 10) {
        text[number][at] = static_cast<char>('0' + rest % 10);
      }
      length[number] = static_cast<unsigned char>(digits);
    }
  }
};
inline constexpr SmallWholes kSmallWholes;

/// The fraction texts of the sixteenths 0 to 15, padded to eight characters so that each is
/// copied in one piece, and their lengths.
struct Fraction {
  char text[8];
  unsigned char length;
};
inline constexpr std::array<Fraction, 16> kSixteenths{{
    {"", 0},
    {".0625", 5},
    {".125", 4},
    {".1875", 5},
    {".25", 3},
    {".3125", 5},
    {".375", 4},
    {".4375", 5},
    {".5", 2},
    {".5625", 5},
    {".625", 4},
    {".6875", 5},
    {".75", 3},
    {".8125", 5},
    {".875", 4},
    {".9375", 5},
}};

/// True when `value` is a short decimal other than zero; `sixteenths` is then value x 16.
inline bool Read(double value, int64_t& sixteenths) {
  constexpr double kLimit = 1e6;
  if (!(std::fabs(value) < kLimit)) return false;  // also for values that are not finite
  const double scaled = value * 16;                // exact: a power of two
  sixteenths = static_cast<int64_t>(scaled);
  return sixteenths != 0 && static_cast<double>(sixteenths) == scaled;
}

/// Writes the short decimal of `sixteenths` sixteenths.
inline char* Write(int64_t sixteenths, char* out) {
  if (sixteenths < 0) *out++ = '-';
  const auto bits = static_cast<uint64_t>(sixteenths);
  const uint64_t magnitude = sixteenths < 0 ? 0 - bits : bits;
  const uint64_t whole = magnitude / 16;
  if (whole < SmallWholes::kCount) {
    std::memcpy(out, kSmallWholes.text[whole], 4);
    out += kSmallWholes.length[whole];
  } else {
    // 1,000 to 999,999: the thousands, then three digits.
    const uint64_t thousands = whole / 1000;
    const uint64_t rest = whole % 1000;
    std::memcpy(out, kSmallWholes.text[thousands], 4);
    out += kSmallWholes.length[thousands];
    out[0] = static_cast<char>('0' + rest / 100);
    out[1] = static_cast<char>('0' + rest / 10 % 10);
    out[2] = static_cast<char>('0' + rest % 10);
    out += 3;
  }
  const Fraction& fraction = kSixteenths[magnitude % 16];
  std::memcpy(out, fraction.text, sizeof fraction.text);
  return out + fraction.length;
}

}  // namespace short_decimal

/// True when `value` is zero or a short decimal.
inline bool IsShortDecimal(double value) {
  int64_t sixteenths = 0;
  return value == 0.0 || short_decimal::Read(value, sixteenths);
}

inline char* WriteChannelValueText(double value, char* out, double& spelled) {
  if (int64_t sixteenths = 0; short_decimal::Read(value, sixteenths)) {
    spelled = value;
    return short_decimal::Write(sixteenths, out);
  }
  return WriteOtherChannelValueText(value, out, spelled);
}

inline double SpelledChannelValue(double value) {
  if (int64_t sixteenths = 0; short_decimal::Read(value, sixteenths)) return value;
  return SpelledOtherChannelValue(value);
}

}  // namespace kanbelogen
