#pragma once

#include <array>
#include <string>
#include <string_view>

#include "conversion/calibration.h"

namespace kanbelogen {

// Pose lines as the pose editor writes them: the fields a user would type for the values the
// robot is moved to, in the style of the line they go into.

/// The pose field that sets channel to value, starting from its home position: the channel in
/// decimal, then "+" and the offset up for a value at or above home, else "-" and the offset
/// down ("3+15", "3-20", "3+0"). The offset is the whole distance from home, rounded halves away
/// from home where home has a fraction, so that a value held at 1 or 220 is reached as well.
std::string PoseFieldText(int channel, double value, double home);

/// The pose line `line` (one that converts) with channel set to value from home. The last field
/// that names channel (the one that counts) keeps its channel text as written, and any blanks
/// after its offset, and takes the new sign and offset; the line's other fields stay as they
/// are. A line that does not name channel gets its field (PoseFieldText), starting with the
/// blanks that the line's second field starts with: before the first field of a higher channel
/// when the line names its channels in rising order, else at the end.
std::string WithChannelValue(std::string_view line, int channel, double value, double home);

/// A pose line that sets every channel whose value is not 0 to that value from its home, in
/// channel order, each field after the first starting with the blanks that line's second field
/// starts with ("0+0,1+5" or "0+0, 1+5"). A channel whose value is 0 is left out: it keeps the 0
/// of the pose before. Every value 0 gives "0+0,1+0, ... ,19+0", every channel at home.
std::string PoseLineOf(const std::array<double, kChannelCount>& values,
                       const std::array<double, kChannelCount>& homes, std::string_view like);

}  // namespace kanbelogen
