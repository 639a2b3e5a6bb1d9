#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kanbelogen {

/// A whole sketch (UTF-8, CR LF) that makes an Arduino a bridge between the computer and the
/// robot's controller: every byte that arrives on computerPort goes out on controllerPort at
/// once, and, when the two are different ports, every byte from the controller goes back to the
/// computer. Both are opened at baud. boardName is named in the sketch's comment. REQUIRES:
/// both ports are serial objects of the board ("Serial", "Serial1" ...).
std::string WriteBridgeSketch(std::string_view boardName, std::string_view computerPort,
                              std::string_view controllerPort, uint32_t baud);

}  // namespace kanbelogen
