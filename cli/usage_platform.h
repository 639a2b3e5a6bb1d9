#pragma once

#include <string>

namespace kanbelogen {

/// A usage text as this system's build tells it: on Linux as written; on Windows with the
/// Arduino IDE in place of Debian's packages and folders, COM ports in place of /dev/tty*, and
/// Windows' own folders for the core cache.
std::string UsageForThisSystem(std::string text);

}  // namespace kanbelogen
