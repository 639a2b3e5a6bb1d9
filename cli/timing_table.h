#pragma once

#include <string>

#include "conversion/motion_preview.h"

namespace kanbelogen {

/// The table `timing` prints: a header, one row per played line (line index, kind, speed code
/// and largest travel of a pose, the delay or wait in ms, the time elapsed when it ends), then
/// the total. Each column is as wide as its widest value needs, so every value ends at its
/// column's right edge whatever its size (terminal columns: a Japanese character takes two).
std::string TimingTable(const MotionPreview& preview);

}  // namespace kanbelogen
