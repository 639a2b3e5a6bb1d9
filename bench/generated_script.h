#pragma once

// The motion script that the benchmarks of the conversion, the result box and the whole command
// share: pose lines of 20 fields with command and digital lines between them.

#include <string>
#include <string_view>

#include "conversion/calibration.h"

namespace kanbelogen {

/// The longest script a conversion takes.
inline constexpr int kLongestScriptLines = 32767;

/// A script of exactly `lineCount` lines (no end line): every fourth line a command line, every
/// eighth a digital line, the rest pose lines setting all 20 channels.
inline std::string GeneratedScript(int lineCount) {
  std::string script = ";generated\r\n";
  for (int index = 1; index < lineCount; ++index) {
    if (index % 8 == 0) {
      script.append("D0=").append(std::to_string(index % 2)).append(",D3=1");
    } else if (index % 4 == 0) {
      script.append("S").append(std::to_string(index % 40));
      script.append(",W").append(std::to_string(index % 500));
    } else {
      for (int channel = 0; channel < kChannelCount; ++channel) {
        if (channel > 0) script += ',';
        script += std::to_string(channel);
        script += (index + channel) % 3 == 0 ? '-' : '+';
        script += std::to_string((index * 7 + channel * 13) % 90);
      }
    }
    if (index + 1 < lineCount) script += "\r\n";
  }
  return script;
}

/// Homes of 90 and 90.5 and directions of both signs, the values of the robot folder written for
/// the whole-command benchmark.
inline RobotCalibration GeneratedScriptCalibration() {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel].emplace(channel % 5 == 0 ? std::string_view("90.5") : "90");
    calibration.direction[channel].emplace(1, channel % 2 == 0 ? '+' : '-');
  }
  return calibration;
}

}  // namespace kanbelogen
