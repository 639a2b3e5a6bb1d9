#pragma once

#include <string>

namespace kanbelogen {

/// Appends a channel value as the sketch writes it: at most 15 significant digits in plain
/// decimal (never exponent notation), a leading "-" when negative, a point only before a fraction,
/// no trailing zeros in the fraction (110, 110.5, -2, 0.001). Zero (of either sign) is "0".
/// REQUIRES: `value` is finite.
void AppendChannelValueText(std::string& out, double value);

/// The text AppendChannelValueText appends.
std::string ChannelValueText(double value);

}  // namespace kanbelogen
