#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/build_plan.h"

namespace kanbelogen {

/// Where Debian's arduino-core-avr installs the Arduino AVR core.
inline constexpr const char* kDebianArduinoAvrFolder = "/usr/share/arduino/hardware/arduino/avr";

/// The systems whose Arduino IDE keeps its cores in a folder of its own.
enum class HostSystem { kLinux, kWindows, kMacOs };

/// The system this program was built for.
HostSystem ThisSystem();

/// Reads an environment variable: its value, or empty when it is not set.
using EnvironmentLookup = std::function<std::string(const char* name)>;

/// The process's own environment.
std::string ProcessEnvironment(const char* name);

/// Where the Arduino IDE keeps the cores and tools it installs on system: $HOME/.arduino15 on
/// Linux, %LOCALAPPDATA%/Arduino15 on Windows, $HOME/Library/Arduino15 on macOS (with "/" as
/// the separator); empty when the variable it starts from is not set.
std::string ArduinoDataFolder(HostSystem system, const EnvironmentLookup& environment);

/// Compares two version texts ("1.8.6", "7.3.0-atmel3.6.1-arduino7") run by run: digits as
/// numbers, other characters as text; a text that runs out first is the older. Returns a
/// negative number, 0 or a positive number as a is older than, the same as or newer than b.
int CompareVersions(std::string_view a, std::string_view b);

/// An Arduino AVR core found on this system, and the tools installed with it.
struct FoundCore {
  std::string folder;          ///< holds boards.txt, platform.txt, cores/ and variants/
  std::string version;         ///< the IDE's folder name, else platform.txt's version=
  std::string compilerFolder;  ///< the bin/ of the avr-gcc installed with it; empty: PATH's
  std::string avrdude;         ///< the avrdude program installed with it; empty: PATH's
  std::string avrdudeConfig;   ///< that avrdude's avrdude.conf; empty with it

  bool operator==(const FoundCore&) const = default;
};

/// The core at folder as system's programs would run it: its version, and, when folder lies in
/// an IDE's data folder (DATA/packages/VENDOR/hardware/avr/VERSION), the newest avr-gcc and
/// avrdude of DATA/packages/arduino/tools/ that hold their programs (.exe on Windows).
FoundCore DescribeCore(const std::string& folder, HostSystem system);

/// The AVR cores that the IDE installed in dataFolder (packages/arduino/hardware/avr/VERSION,
/// each with boards.txt and platform.txt), newest first, described by DescribeCore.
std::vector<FoundCore> FindIdeCores(const std::string& dataFolder, HostSystem system);

/// The core to use on system: chosen when given (the command line's --core), else the
/// environment's KANBELOGEN_ARDUINO_AVR when set and not empty, else the newest of the IDE's
/// cores and, on Linux, Debian's (the IDE's when the versions are the same), as DescribeCore
/// describes it. Nothing when no core is installed and none was chosen.
std::optional<FoundCore> ChooseArduinoCore(HostSystem system, const EnvironmentLookup& environment,
                                           const std::optional<std::string>& chosen = {});

/// Every AVR core of system, for telling plugged-in boards apart by their USB ids: the one
/// ChooseArduinoCore chooses first, then the IDE's others, newest first, and on Linux Debian's,
/// each folder once.
std::vector<FoundCore> InstalledArduinoCores(HostSystem system,
                                             const EnvironmentLookup& environment,
                                             const std::optional<std::string>& chosen = {});

/// The core folder to use: ChooseArduinoCore's for this system and environment, else the
/// folder a core is missing from, for the message: Debian's on Linux, the IDE's elsewhere.
std::string ArduinoAvrFolder();

/// The texts of an installed core's boards.txt and platform.txt, and its tools.
struct InstalledCore {
  std::string folder;
  std::string boardsText;
  std::string platformText;
  FoundCore found;  ///< DescribeCore(folder) for this system
};

/// Reads the core at folder, or nothing when either file cannot be read (no core installed).
std::optional<InstalledCore> ReadInstalledCore(const std::string& folder);

/// The core sources a board builds with (cores/<board.core>/: .c, .cpp, .S, in name order),
/// each with its size and time stamp, and the core's platform.txt (empty when it cannot be read).
CoreInstallation ListCoreSources(const std::string& folder, const BoardDefinition& board);

/// The avr-gcc and avr-g++ in compilerFolder, or those that PATH finds when it is empty, with
/// their sizes and time stamps, as a text for the core cache key; empty when neither is found.
std::string CompilerIdentity(const std::string& compilerFolder = "");

}  // namespace kanbelogen
