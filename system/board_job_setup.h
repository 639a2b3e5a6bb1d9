#pragma once

#include <optional>
#include <string>

#include "arduino/board_catalog.h"
#include "arduino/board_job.h"
#include "system/installed_core.h"

namespace kanbelogen {

/// The job that builds the sketch at sketchPath for board in buildFolder against the installed
/// core (taken from the user's core cache when it is there) and, given a port, uploads it with the
/// platform's avrdude.conf. uniqueSuffix keeps the core builds of two jobs at the same time apart.
/// Nothing, with problem set, when the board cannot be uploaded to or the core's sources are
/// missing.
std::optional<BoardJob> MakeBoardJob(const InstalledCore& core, const BoardDefinition& board,
                                     const std::string& sketchPath, const std::string& buildFolder,
                                     const std::string& uniqueSuffix,
                                     const std::optional<std::string>& port, bool tablesInFlash,
                                     std::string& problem);

}  // namespace kanbelogen
