/*
 * Turns an installed core, a board and a sketch path into a BoardJob. The refusals come first: a
 * board that cannot take the upload, then a core without sources. After that the core build is
 * planned, its archive is looked up and handed to the sketch's plan, and both plans are pointed at
 * the compiler installed with the core before they move into the job.
 */
#include "system/board_job_setup.h"

#include <filesystem>

#include "arduino/properties_text.h"
#include "arduino/tool_failure.h"
#include "arduino/upload_plan.h"

namespace kanbelogen {
namespace {

/// The avrdude.conf of the avrdude installed with the core, else the platform's when it is
/// there, else avrdude's own.
std::string AvrdudeConfig(const InstalledCore& core) {
  // The platform text is parsed only when no configuration file was found with the core.
  if (!core.found.avrdudeConfig.empty()) return core.found.avrdudeConfig;
  const Properties platform = Properties::Parse(core.platformText);
  const auto path = platform.Get("tools.avrdude.config.path");
  std::error_code error;
  // With the error code, a path that cannot be examined counts as no file instead of throwing.
  if (!path || !std::filesystem::is_regular_file(std::string(*path), error)) return "";
  return std::string(*path);
}

/// Runs the build's programs from the folder of the compiler installed with the core.
void UseCoreCompiler(const std::string& folder, CoreBuild& core, SketchBuild& sketch) {
  // Without a compiler folder the programs keep the bare names they were planned with.
  if (folder.empty()) return;
  const std::string exe = ThisSystem() == HostSystem::kWindows ? ".exe" : "";
  const auto inFolder = [&](ProgramCall& call) {
    // The name is extended in place, so avr-g++ becomes folder/avr-g++ (with .exe on Windows).
    // Each call must pass through here once, or the folder would be put in front twice.
    call.program = folder + "/" + call.program + exe;
  };
  for (ProgramCall& compile : core.compiles) inFolder(compile);
  inFolder(core.archiveCall);
  // The list holds pointers because a braced list of the calls themselves would hold copies, and
  // the sketch's plan would stay unchanged.
  for (ProgramCall* call : {&sketch.compile, &sketch.link, &sketch.size, &sketch.hex})
    inFolder(*call);
}

}  // namespace

Result<BoardJob, FailureKind> MakeBoardJob(
    const InstalledCore& core, const BoardDefinition& board, const std::string& sketchPath,
    const std::string& buildFolder, const std::string& cacheFolder, const std::string& uniqueSuffix,
    const std::optional<std::string>& port, bool tablesInFlash) {
  // Without a port nothing is uploaded, so a board that cannot be written over a port can still be
  // built for.
  if (port) {
    if (auto uploadable = CheckUploadable(board); !uploadable) return uploadable.failure();
  }
  const CoreInstallation installation = ListCoreSources(core.folder, board);
  if (installation.coreSources.empty()) {
    return ToolFailure{FailureKind::kCoreMissing,
                       CoreMissingMessage(core.folder + "/cores/" + board.core)};
  }
  CoreBuild coreBuild = PlanCoreBuild(
      board, installation, CompilerIdentity(core.found.compilerFolder), cacheFolder, uniqueSuffix);
  std::error_code error;
  // An error while looking counts as not cached.
  const bool cached = std::filesystem::exists(coreBuild.archive, error);
  SketchBuild build = PlanSketchBuild(board, installation, sketchPath, buildFolder,
                                      coreBuild.archive, SketchWarnings::kStrict);
  UseCoreCompiler(core.found.compilerFolder, coreBuild, build);
  std::optional<UploadTarget> target;
  if (port) target = UploadTarget{*port, AvrdudeConfig(core), core.found.avrdude};
  return BoardJob(board, std::move(coreBuild), cached, std::move(build), std::move(target),
                  tablesInFlash);
}

}  // namespace kanbelogen
