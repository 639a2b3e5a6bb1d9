#pragma once

// What the tests of a conversion's results share: calibrations, and the texts and speed codes of
// the frames, to compare with tables of expected rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/calibration.h"
#include "conversion/channel_value_text.h"
#include "conversion/conversion.h"
#include "conversion/crlf_text_for_test.h"

namespace kanbelogen {

/// Every channel with this home position and direction.
inline RobotCalibration Calibration(std::string_view home, std::string_view direction) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel] = std::string(home);
    calibration.direction[channel] = std::string(direction);
  }
  return calibration;
}

/// A row of 20 value texts: first for the first channels, "0" for the rest.
inline std::array<std::string, kChannelCount> Row(std::initializer_list<std::string_view> first) {
  std::array<std::string, kChannelCount> row;
  row.fill("0");
  std::size_t channel = 0;
  for (std::string_view value : first) row[channel++] = std::string(value);
  return row;
}

/// The texts of a servo frame's channel values or output values.
inline std::array<std::string, kChannelCount> Texts(
    const std::array<double, kChannelCount>& values) {
  std::array<std::string, kChannelCount> texts;
  for (std::size_t channel = 0; channel < values.size(); ++channel) {
    texts[channel] = ChannelValueText(values[channel]);
  }
  return texts;
}

/// The speed code of each servo frame.
inline std::vector<int16_t> SpeedCodes(const ConversionResult& result) {
  std::vector<int16_t> codes;
  for (const ServoFrame& frame : result.servoFrames) codes.push_back(frame.speedCode);
  return codes;
}

/// The worked example's robot: channel 0 home 90 "+", channel 1 home 100 "-", channels 2 to 19
/// home 90 "+".
inline RobotCalibration WaveExampleCalibration() {
  RobotCalibration calibration = Calibration("90", "+");
  calibration.home[1] = "100";
  calibration.direction[1] = "-";
  return calibration;
}

/// The worked example's script: nine lines, the last after the end line.
inline std::string WaveExampleScript() {
  return Join({";Wave", "S10", "0+20,1+30", "W500", "1-100,3+5", "D0=1,D2=1", "D2=0", "E", "5+10"});
}

}  // namespace kanbelogen
