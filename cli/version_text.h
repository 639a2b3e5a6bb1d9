#pragma once

#include <string>

namespace kanbelogen {

/// What `kanbelogen --version` prints: the program and its version on the first line, then the
/// copyright, the licence and the home page, each line ending with a line end.
std::string VersionText();

}  // namespace kanbelogen
