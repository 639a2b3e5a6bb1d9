#pragma once

// A robot folder in an in-memory file system, for the window tests that need a calibration.

#include <string>
#include <utility>
#include <vector>

#include "conversion/calibration.h"
#include "robot/fake_file_system.h"

namespace kanbelogen {

/// A calibration with every channel at home and turning "+".
inline RobotCalibration EveryChannelAt(const std::string& home) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel] = home;
    calibration.direction[channel] = "+";
  }
  return calibration;
}

/// The INI file of a robot with calibration; an entry without a value leaves its key out.
inline std::string CalibrationIni(const RobotCalibration& calibration) {
  std::string ini = "[HomePosition]\r\n";
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (calibration.home[channel]) {
      ini += "M" + std::to_string(channel) + "=" + *calibration.home[channel] + "\r\n";
    }
  }
  ini += "[Direction]\r\n";
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (calibration.direction[channel]) {
      ini += "M" + std::to_string(channel) + "=" + *calibration.direction[channel] + "\r\n";
    }
  }
  return ini;
}

/// Adds the robot folder at folder to files: "robot.ini" holding calibration, and the motion
/// files (name, text).
inline void AddRobotFolder(FakeFileSystem& files, const std::string& folder,
                           const RobotCalibration& calibration,
                           const std::vector<std::pair<std::string, std::string>>& motions = {}) {
  files.AddFolder(folder);
  files.AddFile(folder + "/robot.ini", CalibrationIni(calibration));
  for (const auto& [name, text] : motions) files.AddFile(folder + "/" + name, text);
}

}  // namespace kanbelogen
