#pragma once

#include <array>
#include <optional>
#include <string>

namespace kanbelogen {

/// The robot's servo channels are numbered 0 to 19.
inline constexpr int kChannelCount = 20;
/// The robot's digital outputs are numbered 0 to 3.
inline constexpr int kDigitalOutputCount = 4;

/// The robot calibration as the window holds it: per channel the home position text and the
/// direction text exactly as read from the robot's INI file (UTF-8). std::nullopt marks an entry
/// never filled; it counts as home position 0 and as a direction other than "-".
struct RobotCalibration {
  std::array<std::optional<std::string>, kChannelCount> home;
  std::array<std::optional<std::string>, kChannelCount> direction;
  bool operator==(const RobotCalibration&) const = default;
};

}  // namespace kanbelogen
