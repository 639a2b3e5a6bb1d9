#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {

/// The names the motions of a library sketch go by, one for each file name, in the same order:
/// the name its arrays and its play function begin with, and the one a line on the serial port
/// selects it by. Each is a sketch identifier that no other motion's name equals, letter case
/// ignored, and never "list" (the chooser's own command). An ASCII file name gives its stem with
/// every other character made "_" (walk.msf gives walk, side-step.msf side_step, 01.msf
/// motion_01); a name with any other character, such as a Japanese one, gives "motion_" and the
/// motion's number from 1 (手を振る.msf, third, gives motion_3). A name already taken gets "_"
/// and its number added.
std::vector<std::string> LibraryMotionNames(std::span<const std::string> fileNames);

/// The motion that text selects among names: its number from 1 ("2", not "02") or its name,
/// letter case ignored ("Walk"), blanks around it left out; nothing when text names none.
std::optional<std::size_t> FindLibraryMotion(std::string_view text,
                                             std::span<const std::string> names);

}  // namespace kanbelogen
