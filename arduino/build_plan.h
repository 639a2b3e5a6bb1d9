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
/// variants/, and the sources of the core a board builds with.
struct CoreInstallation {
  std::string folder;                       ///< "/usr/share/arduino/hardware/arduino/avr"
  std::vector<CoreSourceFile> coreSources;  ///< the .c, .cpp and .S files of cores/<core>/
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
  ProgramCall archiveCall;            ///< avr-ar collecting the objects into <workFolder>/libcore.a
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

/// The identity of the compiler for the cache key (its path, size and time stamp, say).
/// compilerIdentity and installation.coreSources enter the key; uniqueSuffix keeps two builds at
/// the same time apart. Debian's avr-gcc 5 lacks DECIMAL_DIG in C++, which the core's WString.cpp
/// needs: every C++ compile defines it from the compiler's own __DECIMAL_DIG__.
CoreBuild PlanCoreBuild(const BoardDefinition& board, const CoreInstallation& installation,
                        std::string_view compilerIdentity, const std::string& cacheFolder,
                        std::string_view uniqueSuffix);

/// The commands that build sketchPath (.ino text) for board in buildFolder against the core
/// archive of PlanCoreBuild.
SketchBuild PlanSketchBuild(const BoardDefinition& board, const CoreInstallation& installation,
                            const std::string& sketchPath, const std::string& buildFolder,
                            const std::string& coreArchive);

}  // namespace kanbelogen
