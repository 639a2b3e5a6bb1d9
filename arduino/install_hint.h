#pragma once

#include <string>
#include <string_view>

namespace kanbelogen {

/// What the user installs to get a missing piece of the board side (the core, avr-gcc, avr-libc,
/// avrdude), as the end of a message: on Linux the Debian package debianPackage; on Windows and
/// macOS the Arduino IDE with its AVR boards, which bring all of them.
std::string InstallHint(std::string_view debianPackage);

}  // namespace kanbelogen
