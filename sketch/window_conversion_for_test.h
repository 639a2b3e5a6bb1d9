#pragma once

// A conversion together with the text the window shows for it, for the tests of what a
// conversion gives the user.

#include <string>
#include <string_view>

#include "conversion/conversion.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen {

/// A conversion with the window's result text for it in one mode.
struct WindowConversion : ConversionResult {
  std::string resultText;
};

/// Converts script with calibration and writes the window's text in mode.
inline WindowConversion ConvertInMode(std::string_view script, const RobotCalibration& calibration,
                                      ConversionMode mode) {
  WindowConversion conversion{ConvertMotion(script, calibration), ""};
  conversion.resultText = WriteResultText(conversion, mode);
  return conversion;
}

}  // namespace kanbelogen
