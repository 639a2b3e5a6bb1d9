#pragma once

#include <string>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "conversion/motion_playback.h"
#include "conversion/motion_player.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// `pose`: converts the motion and sends the robot the pose it holds at the line asked for
/// (HeldPoseAtLine), as the robot window sends it on a new connection: the servo row and, for a
/// motion with digital lines, the digital row, in wireless mode each after the first header of
/// its series (m0, DGm0). Sent with player, which is only used without --dry-run; with it, the
/// frames' bytes go to standard output (FrameLines). Returns 0 when the pose was sent or
/// written, 1 when the conversion, the INI file or the port failed, the line lies past the
/// script's end or no pose line comes by it.
int RunPose(const PoseArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
            MotionPlayer* player);

/// The frames of send, one line each: their bytes in decimal, separated by commas
/// ("253,26,6,1,15,...,254").
std::string FrameLines(const MotionPlayback& send);

}  // namespace kanbelogen
