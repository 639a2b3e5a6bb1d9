#pragma once

#include <string>
#include <vector>

namespace kanbelogen {

/// A program to run and its arguments, passed to it as they are: no shell reads them, so no
/// blank, quote or wildcard in a path means anything. The program is found on PATH when its name
/// has no "/".
struct ProgramCall {
  std::string program;
  std::vector<std::string> arguments;

  bool operator==(const ProgramCall&) const = default;
};

}  // namespace kanbelogen
