#pragma once

// What the tests of the sketch writers share: finding and replacing in a written text, and a
// robot whose channels are all alike.

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/calibration.h"

namespace kanbelogen {

/// text with every from replaced by to, left to right.
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

/// How often what stands in text, overlapping ones counted.
inline std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

/// A robot whose every channel has home and direction.
inline RobotCalibration UniformRobot(const std::string& home, const std::string& direction) {
  RobotCalibration robot;
  robot.home.fill(home);
  robot.direction.fill(direction);
  return robot;
}

}  // namespace kanbelogen
