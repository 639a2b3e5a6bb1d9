#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "robot/file_system.h"
#include "robot/robot_folder_state.h"

namespace kanbelogen {

/// What taking in a robot folder leaves: the window's folder state and the list's entries.
struct RobotFolder {
  RobotFolderState state;
  std::vector<std::string> motionNames;  ///< entry k names the file of state.mstrMotionFile[k]
};

/// Takes in folder exactly as a drop onto the window does, but loads no motion. On a failure
/// writes the intake's message to standard error, prefixed by reportAs (the folder when empty),
/// and returns nothing.
std::optional<RobotFolder> ReadRobotFolder(const std::string& folder, Terminal& terminal,
                                           FileSystem& fileSystem, std::string_view reportAs = {});

}  // namespace kanbelogen
