#include "system/board_job_setup.h"

#include <filesystem>

#include "arduino/properties_text.h"
#include "arduino/tool_failure.h"
#include "arduino/upload_plan.h"

namespace kanbelogen {
namespace {

/// The platform's avrdude.conf when it is there; avrdude's own otherwise.
std::string AvrdudeConfig(const InstalledCore& core) {
  const Properties platform = Properties::Parse(core.platformText);
  const auto path = platform.Get("tools.avrdude.config.path");
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(std::string(*path), error)) return "";
  return std::string(*path);
}

}  // namespace

std::optional<BoardJob> MakeBoardJob(const InstalledCore& core, const BoardDefinition& board,
                                     const std::string& sketchPath, const std::string& buildFolder,
                                     const std::string& uniqueSuffix,
                                     const std::optional<std::string>& port, bool tablesInFlash,
                                     std::string& problem) {
  if (port && !CanUpload(board)) {
    problem = CannotUploadMessage(board);
    return std::nullopt;
  }
  const CoreInstallation installation = ListCoreSources(core.folder, board);
  if (installation.coreSources.empty()) {
    problem = CoreMissingMessage(core.folder + "/cores/" + board.core);
    return std::nullopt;
  }
  CoreBuild coreBuild =
      PlanCoreBuild(board, installation, CompilerIdentity(), CoreCacheFolder(), uniqueSuffix);
  std::error_code error;
  const bool cached = std::filesystem::exists(coreBuild.archive, error);
  SketchBuild build =
      PlanSketchBuild(board, installation, sketchPath, buildFolder, coreBuild.archive);
  std::optional<UploadTarget> target;
  if (port) target = UploadTarget{*port, AvrdudeConfig(core)};
  return BoardJob(board, std::move(coreBuild), cached, std::move(build), std::move(target),
                  tablesInFlash);
}

}  // namespace kanbelogen
