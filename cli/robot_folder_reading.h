#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"

namespace kanbelogen {

/// Takes in folder exactly as a drop onto the window does (no calibration before it), but
/// loads no motion. On a failure writes the intake's message to standard error, prefixed by
/// reportAs (the folder when empty), and returns nothing.
std::optional<FolderIntake> ReadRobotFolder(const std::string& folder, Terminal& terminal,
                                            FileSystem& fileSystem, std::string_view reportAs = {});

}  // namespace kanbelogen
