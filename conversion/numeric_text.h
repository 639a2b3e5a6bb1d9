#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kanbelogen {

/// True when `text` reads as a decimal number: optional spaces or tabs, an optional "+" or "-",
/// digits with an optional point and fraction digits (or a point and fraction digits), optional
/// spaces or tabs. ASCII digits only; no exponent, hexadecimal, group separators or currency.
bool IsNumericText(std::string_view text);

/// The value a text that passed IsNumericText spells, correctly rounded to double precision; a
/// value beyond double's range gives the largest finite double of its sign. 0 for any other text.
double NumericTextValue(std::string_view text);

/// IsNumericText and NumericTextValue in one scan: true, with `value` set, when the text is
/// numeric; false, with `value` unchanged, otherwise.
bool ReadNumericText(std::string_view text, double& value);

/// ReadNumericText as an optional: the value, or std::nullopt when the text is not numeric.
/// Inline, as every field of a script is read: returned through a call, the optional is written
/// and read back in pieces.
inline std::optional<double> ParseNumericText(std::string_view text) {
  double value = 0.0;
  if (!ReadNumericText(text, value)) return std::nullopt;
  return value;
}

/// What reading a numeric text as a 16-bit whole number gives: the number, or why there is none.
struct RoundedNumber {
  enum class Read : int8_t { kRead, kOutOfRange, kNotNumeric };
  Read read = Read::kNotNumeric;
  int16_t value = 0;  ///< when read
};

/// Reads a numeric text rounded as RoundToInt16 rounds its value: kRead with the value when that
/// lies in -32768 to 32767; kOutOfRange beyond; kNotNumeric for a text that is not numeric. A
/// whole number is read as one, without a double.
RoundedNumber RoundNumericText(std::string_view text);

/// RoundNumericText, with up to four digits alone, as nearly every channel and offset of a script
/// is written, read inline: every field of a script is read.
inline RoundedNumber ReadRoundedNumericText(std::string_view text) {
  constexpr std::size_t kShortWhole = 4;
  if (text.empty() || text.size() > kShortWhole) return RoundNumericText(text);
  int whole = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return RoundNumericText(text);
    whole = whole * 10 + (c - '0');
  }
  return {RoundedNumber::Read::kRead, static_cast<int16_t>(whole)};
}

/// `value` rounded to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5
/// gives 4); std::nullopt when the result lies outside -32768 to 32767 or `value` is NaN.
/// Inline, as every field of a script is rounded: returned through a call, the optional is
/// written and read back in pieces.
inline std::optional<int16_t> RoundToInt16(double value) {
  if (value >= -32768.0 && value <= 32767.0) {
    const auto whole = static_cast<int16_t>(value);
    if (whole == value) return whole;
  }
  // nearbyint rounds in the default mode, to nearest with halves to even.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

}  // namespace kanbelogen
