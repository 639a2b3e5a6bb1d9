#pragma once

// The robot and motion of the wave example, shared by the command line's tests: channel 1 has
// home 100 and direction "-", every other channel home 90 and direction "+".

#include <string>

#include "conversion/calibration.h"

namespace kanbelogen {

/// The wave robot's calibration, written out independently of any INI reader.
inline RobotCalibration WaveRobot() {
  RobotCalibration robot;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    robot.home[channel] = channel == 1 ? "100" : "90";
    robot.direction[channel] = channel == 1 ? "-" : "+";
  }
  return robot;
}

/// The wave robot's INI file, with a Japanese comment line.
inline std::string WaveIni() {
  std::string ini = "; カンベロ\r\n[HomePosition]\r\n";
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ini += "M" + std::to_string(channel) + "=" + (channel == 1 ? "100" : "90") + "\r\n";
  }
  ini += "[Direction]\r\n";
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ini += "M" + std::to_string(channel) + "=" + (channel == 1 ? "-" : "+") + "\r\n";
  }
  return ini;
}

/// The wave motion: a title, speed, two poses with a wait between, two digital lines, the end
/// line and a line after it.
inline const std::string kWave =
    ";Wave\r\nS10\r\n0+20,1+30\r\nW500\r\n1-100,3+5\r\nD0=1,D2=1\r\nD2=0\r\nE\r\n5+10\r\n";

}  // namespace kanbelogen
