#pragma once

#include <string>

namespace kanbelogen {

/// The folder that holds the running program's executable, as a full UTF-8 path without a
/// trailing separator (except for a root such as "/"). Falls back to the current folder when
/// the platform cannot tell.
std::string ApplicationFolder();

/// The platform's separator between a folder and a name in it: "\" on Windows, "/" elsewhere.
char PathSeparator();

/// folder, the separator and name, joined without any test; a folder that already ends in a
/// separator (a root) gets no second one.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace kanbelogen
