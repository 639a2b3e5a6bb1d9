#pragma once

// Folders of files that a benchmark makes for its programs and removes when it ends.

#include <filesystem>
#include <string>

namespace kanbelogen {

/// A new, empty folder of this name in the temporary folder (what was there is removed first);
/// it is removed again, with everything in it, when the benchmark ends.
std::filesystem::path MakeScratchFolder(const std::string& name);

}  // namespace kanbelogen
