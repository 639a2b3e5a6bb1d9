#pragma once

#include <optional>
#include <string>

#include "arduino/board_catalog.h"
#include "arduino/build_plan.h"

namespace kanbelogen {

/// Where Debian's arduino-core-avr installs the Arduino AVR core.
inline constexpr const char* kDebianArduinoAvrFolder = "/usr/share/arduino/hardware/arduino/avr";

/// The core folder to use: the environment's KANBELOGEN_ARDUINO_AVR when set and not empty,
/// else Debian's.
std::string ArduinoAvrFolder();

/// The texts of an installed core's boards.txt and platform.txt.
struct InstalledCore {
  std::string folder;
  std::string boardsText;
  std::string platformText;
};

/// Reads the core at folder, or nothing when either file cannot be read (no core installed).
std::optional<InstalledCore> ReadInstalledCore(const std::string& folder);

/// The core sources a board builds with (cores/<board.core>/: .c, .cpp, .S, in name order),
/// each with its size and time stamp.
CoreInstallation ListCoreSources(const std::string& folder, const BoardDefinition& board);

/// The avr-gcc and avr-g++ that PATH finds, with their sizes and time stamps, as a text for the
/// core cache key; empty when neither is found.
std::string CompilerIdentity();

/// The folder for cached cores: $XDG_CACHE_HOME/kanbelogen/arduino-core, else
/// $HOME/.cache/kanbelogen/arduino-core.
std::string CoreCacheFolder();

}  // namespace kanbelogen
