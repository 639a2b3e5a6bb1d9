#pragma once

#include <memory>
#include <string>
#include <vector>

#include "conversion/calibration.h"
#include "robot/cls_ini_set.h"

namespace kanbelogen {

/// The robot folder state that the main window owns for its lifetime; the folder intake writes
/// it, the motion file loading and the conversion read it.
struct RobotFolderState {
  /// Full path of the robot's INI file; empty when none is taken in.
  std::string mstrIniFile;
  /// Entry k is the full path of the motion file at position k of the list. Empty before the
  /// first drop; its reset form is one empty entry.
  std::vector<std::string> mstrMotionFile;
  /// The calibration: calibration.home is mvarHome and calibration.direction is mvarDirection.
  RobotCalibration calibration;
  /// The window's one clsIniSet, created the first time the intake needs it.
  std::unique_ptr<clsIniSet> mIniSet;
};

}  // namespace kanbelogen
