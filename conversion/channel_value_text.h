#pragma once

#include <cstddef>
#include <string>

namespace kanbelogen {

/// The most characters a channel value's text takes: a negative number of subnormal size is "-0.",
/// 323 zeros and 15 digits.
inline constexpr std::size_t kLongestChannelValueText = 344;

/// Writes a channel value as the sketch shows it at `out`, which has room for
/// kLongestChannelValueText characters: at most 15 significant digits, correctly rounded, in plain
/// decimal (never exponent notation), a leading "-" when negative, a point only before a fraction,
/// no trailing zeros in the fraction (110, 110.5, -2, 0.001). Zero of either sign, and any value
/// that is not finite, is "0". Returns the end of the text.
char* WriteChannelValueText(double value, char* out);

/// Appends the text WriteChannelValueText writes; returns the number it spells (the double nearest
/// to it).
double AppendChannelValueText(std::string& out, double value);

/// The text AppendChannelValueText appends.
std::string ChannelValueText(double value);

/// The number the text of `value` spells: `value` itself whenever it has at most 15 significant
/// digits, as nearly every channel value has; 0 for zero of either sign and for values that are
/// not finite.
double SpelledChannelValue(double value);

}  // namespace kanbelogen
