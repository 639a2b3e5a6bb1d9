#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {

/// The start of a build folder's name in the system's temporary folder.
inline constexpr std::string_view kBuildFolderPrefix = "kanbelogen-upload-";

/// How long ago a build folder or a core's work folder must have last changed before it is taken
/// for what a killed job left behind: no build and no upload takes that long.
inline constexpr std::chrono::hours kLeftoverAge{1};

/// Removes what killed jobs of this user left behind: the build folders (kanbelogen-upload-*)
/// in temporaryFolder and the core work folders (*.partial-*) in cacheFolder, each only when it
/// belongs to this user and last changed more than kLeftoverAge before now. Another user's, and
/// those of a job that may still run, are left alone.
void RemoveJobLeftovers(const std::string& temporaryFolder,
                        const std::optional<std::string>& cacheFolder,
                        std::chrono::system_clock::time_point now);

}  // namespace kanbelogen
