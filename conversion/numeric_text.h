#pragma once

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

/// IsNumericText and NumericTextValue in one scan: the value, or std::nullopt when the text is not
/// numeric.
std::optional<double> ParseNumericText(std::string_view text);

/// `value` rounded to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5
/// gives 4); std::nullopt when the result lies outside -32768 to 32767 or `value` is NaN.
std::optional<int16_t> RoundToInt16(double value);

}  // namespace kanbelogen
