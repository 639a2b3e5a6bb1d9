#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/program_call.h"

namespace kanbelogen {

/// A source file of the Arduino core, as the cache key sees it: a changed size or time stamp is
/// another core.
struct CoreSourceFile {
  std::string path;  ///< absolute
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
};

/// An installed Arduino AVR core: the folder that holds boards.txt, platform.txt, cores/ and
/// variants/, the sources of the core a board builds with, and its platform.txt, whose recipes
/// the builds follow (ReadBuildRecipes).
struct CoreInstallation {
  std::string folder;                       ///< "/usr/share/arduino/hardware/arduino/avr"
  std::vector<CoreSourceFile> coreSources;  ///< the .c, .cpp and .S files of cores/<core>/
  std::string platformText;                 ///< platform.txt; empty: the Arduino AVR core's values
};

/// Builds the Arduino core for one board into a static library, once: the commands write into a
/// folder of their own, which becomes the cached folder only when all have succeeded, so that an
/// interrupted or failed build is never taken for a finished one.
struct CoreBuild {
  /// The cache folder's name: it changes with the board's flags, the core's sources and the
  /// compiler, so that any of them changing builds the core again.
  std::string key;
  std::string cachedFolder;           ///< <cache>/<key>, holding libcore.a once published
  std::string archive;                ///< <cachedFolder>/libcore.a
  std::string workFolder;             ///< where the commands write before the folder is published
  std::vector<ProgramCall> compiles;  ///< one per core source
  ProgramCall archiveCall;  ///< the archiver putting the objects into <workFolder>/libcore.a
};

/// Compiles, links, measures and converts one sketch.
struct SketchBuild {
  ProgramCall compile;  ///< avr-g++ on the .ino, with Arduino.h included first
  ProgramCall link;     ///< avr-gcc with the core's library, unused code dropped
  ProgramCall size;     ///< avr-size -A, read by ReadSectionSizes
  ProgramCall hex;      ///< avr-objcopy to Intel HEX
  std::string elf;
  std::string hexFile;
};

/// The core's sources compiled with the platform's recipes at the IDE's warning level and
/// archived with its archiver, as the Arduino IDE builds a core. compilerIdentity (the compiler's
/// path, size and time stamp, say), installation.coreSources and every call enter the key;
/// uniqueSuffix keeps two builds at the same time apart. Debian's avr-gcc 5 lacks DECIMAL_DIG in
/// C++, which the core's WString.cpp needs: every C++ compile defines it from the compiler's own
/// __DECIMAL_DIG__. Programs are named without a folder (see SketchBuild).
CoreBuild PlanCoreBuild(const BoardDefinition& board, const CoreInstallation& installation,
                        std::string_view compilerIdentity, const std::string& cacheFolder,
                        std::string_view uniqueSuffix);

/// How a sketch's own compile treats warnings.
enum class SketchWarnings {
  /// As the IDE builds any sketch: its default warning level, a narrowing only a warning.
  kAsTheIde,
  /// For the sketches written from a motion: every warning, and a narrowing (a table value that
  /// does not fit a byte) an error.
  kStrict,
};

/// The commands that build sketchPath (an .ino, compiled as C++ with Arduino.h included first,
/// or a .cpp, .c or .S file) for board in buildFolder with the platform's recipes, linked against
/// the core archive of PlanCoreBuild. The programs are named without a folder, for PATH or the
/// folder of the compiler installed with the core to supply.
SketchBuild PlanSketchBuild(const BoardDefinition& board, const CoreInstallation& installation,
                            const std::string& sketchPath, const std::string& buildFolder,
                            const std::string& coreArchive, SketchWarnings warnings);

}  // namespace kanbelogen
