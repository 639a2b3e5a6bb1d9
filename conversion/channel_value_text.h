#pragma once

#include <string>

namespace kanbelogen {

/// Appends a channel value as the sketch writes it: at most 15 significant digits in plain
/// decimal (never exponent notation), a leading "-" when negative, a point only before a fraction,
/// no trailing zeros in the fraction (110, 110.5, -2, 0.001). Zero of either sign, and any value
/// that is not finite, is "0". Returns the number the appended text spells (the double nearest to
/// it), which equals `value` whenever `value` has at most 15 significant digits.
double AppendChannelValueText(std::string& out, double value);

/// The text AppendChannelValueText appends.
std::string ChannelValueText(double value);

}  // namespace kanbelogen
