#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "robot/file_system.h"
#include "robot/folder_intake.h"

namespace kanbelogen {

/// What the command line writes before a real cause, on a line of its own after the window's
/// message: "name: 原因: ...".
inline constexpr std::string_view kCausePrefix = "原因: ";

/// The real cause why path, given as a motion file, names no regular file to read, beyond the
/// window's "ファイルが見つかりません。": a folder, a device, FIFO or socket, a path too long,
/// a loop of links, a folder that may not be entered. std::nullopt when the file is simply
/// missing, as the message says.
std::optional<std::string> MotionFileCause(FileSystem& fileSystem, const std::string& path);

/// The real cause behind the window's message when taking in folder failed: why the folder
/// cannot be listed (kNotAFolder), or why its INI file yields no values (a home position or
/// direction that is missing because the file cannot be read, is too large or is UTF-16).
/// std::nullopt when the message says it all.
std::optional<std::string> IntakeFailureCause(FileSystem& fileSystem, const std::string& folder,
                                              const IntakeFailure& failure);

}  // namespace kanbelogen
