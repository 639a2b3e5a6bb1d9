#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "conversion/motion_player.h"
#include "robot/file_system.h"
#include "system/serial_ports.h"

namespace kanbelogen {

/// `play`: converts the motion in the mode asked for and plays its frames with player, showing
/// the progress as it goes (through the terminal's progress writer only: on a terminal as one
/// line that each step rewrites), then one line on standard error saying what was sent. Returns 0
/// when the whole motion was sent, 1 when the conversion, the INI file or the port failed, the
/// playback was refused or the play was stopped. Without --port it plays on the one port of
/// listPorts whose board is known (ChoosePluggedPort), or returns 2 with the ports listed.
int RunPlay(const PlayArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
            MotionPlayer& player, const SerialPortLister& listPorts);

/// The progress line of a play: "再生中 3/12 フレーム 1.250 / 4.000 秒".
std::string PlayProgressLine(std::size_t framesSent, std::size_t frameCount, int64_t elapsedMs,
                             int64_t totalMs);

}  // namespace kanbelogen
