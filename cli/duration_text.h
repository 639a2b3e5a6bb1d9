#pragma once

#include <cstdint>
#include <string>

namespace kanbelogen {

/// Milliseconds as seconds with three decimals: 5234 gives "5.234", -20 gives "-0.020".
std::string SecondsText(int64_t milliseconds);

}  // namespace kanbelogen
