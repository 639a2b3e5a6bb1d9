#pragma once

#include <cstddef>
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
char* WriteChannelValueText(double value, char* out, double& spelled);

/// The number the text of `value` spells: `value` itself whenever it has at most 15 significant
/// digits, as nearly every channel value has; 0 for zero of either sign and for values that are
/// not finite.
double SpelledChannelValue(double value);

/// Appends the text WriteChannelValueText writes; returns the number it spells.
double AppendChannelValueText(std::string& out, double value);

/// The text WriteChannelValueText writes.
std::string ChannelValueText(double value);

}  // namespace kanbelogen
