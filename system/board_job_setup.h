#pragma once

#include <optional>
#include <string>

#include "arduino/board_catalog.h"
#include "arduino/board_job.h"
#include "arduino/tool_failure.h"
#include "result/result.h"
#include "system/installed_core.h"

namespace kanbelogen {

/// The job that builds the sketch at sketchPath for board in buildFolder against the installed
/// core, taking the core from cacheFolder when it was built there before (and building it into
/// it otherwise), and, given a port, uploads it with the core's avrdude and its avrdude.conf.
/// uniqueSuffix keeps the core builds of two jobs at the same time apart. Fails with the
/// failure of CheckUploadable when a port is given and the board cannot be written through it,
/// or with kCoreMissing when the core's sources are missing.
Result<BoardJob, FailureKind> MakeBoardJob(
    const InstalledCore& core, const BoardDefinition& board, const std::string& sketchPath,
    const std::string& buildFolder, const std::string& cacheFolder, const std::string& uniqueSuffix,
    const std::optional<std::string>& port, bool tablesInFlash);

}  // namespace kanbelogen
