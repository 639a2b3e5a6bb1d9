#pragma once

#include <optional>
#include <string>

#include "system/installed_core.h"

namespace kanbelogen {

/// The folder that built cores are kept in between jobs, once it is safe to take a core from
/// it: $XDG_CACHE_HOME/kanbelogen/arduino-core, else $HOME/.cache/kanbelogen/arduino-core (on
/// Windows %LOCALAPPDATA%/kanbelogen/arduino-core before $HOME), else, with neither set, a folder
/// of this user's own in the system's temporary folder: kanbelogen-cache-USER/arduino-core.
/// Missing folders are made so that only this user may enter them (0700). The cache is used
/// only when kanbelogen (or kanbelogen-cache-USER) is a folder itself, not a link, and it and
/// arduino-core (a link there is this user's own) belong to this user and no other user may
/// write in them: a core that another user could put there is never linked into a sketch.
/// Nothing when a folder cannot be made or fails that test: the job then builds the core in its
/// own folder and does not keep it.
std::optional<std::string> PrivateCoreCacheFolder(const EnvironmentLookup& environment);

}  // namespace kanbelogen
