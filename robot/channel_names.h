#pragma once

#include <array>
#include <string>
#include <string_view>

#include "conversion/calibration.h"
#include "robot/file_system.h"
#include "robot/ini_document.h"

namespace kanbelogen {

/// The names a robot's INI file gives its channels in comments, UTF-8: for channel n the comment
/// of the entry Mn in section "HomePosition" (else in "Direction"): the text after a ";" that
/// follows the value after a blank ("M3=90 ; 右肩"), or else the comment line directly above the
/// entry ("; 右肩", then "M3=90"), blanks around it dropped. A channel without such a comment is
/// called "M" and its number ("M3"), as its keys are.
std::array<std::string, kChannelCount> ChannelNames(const IniDocument& ini);

/// ChannelNames of the INI file at path; every channel its "Mn" name when the file cannot be
/// read.
std::array<std::string, kChannelCount> ReadChannelNames(FileSystem& fileSystem,
                                                        const std::string& path);

}  // namespace kanbelogen
