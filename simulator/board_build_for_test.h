#pragma once

// Builds sketches for the tests with the real toolchain and core, through the same board job
// the command line runs.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "arduino/board_catalog.h"
#include "arduino/board_job.h"
#include "system/installed_core.h"
#include "system/job_steps.h"

namespace kanbelogen {

/// The installed core's boards; an empty catalog when no core is installed.
inline const BoardCatalog& InstalledBoards() {
  static const BoardCatalog catalog = [] {
    const auto core = ReadInstalledCore(kDebianArduinoAvrFolder);
    return core ? ReadBoardCatalog(core->boardsText, core->platformText) : BoardCatalog{};
  }();
  return catalog;
}

struct BuiltSketch {
  std::string elf;
  std::string hex;
  std::size_t stepsTaken = 0;
  std::optional<ToolFailure> failure;
  std::optional<SectionSizes> sizes;  ///< as avr-size reports them, once the build measured them
};

/// Writes text as folder/NAME.ino and builds it for boardId, the core cached in cacheFolder.
inline BuiltSketch BuildSketchForTest(const std::string& text, const std::string& name,
                                      const std::string& boardId,
                                      const std::filesystem::path& folder,
                                      const std::filesystem::path& cacheFolder) {
  BuiltSketch built;
  const std::optional<BoardDefinition> board = FindBoard(InstalledBoards(), boardId);
  if (!board) {
    built.failure = ToolFailure{FailureKind::kBuildError, "no board " + boardId};
    return built;
  }
  std::filesystem::create_directories(folder);
  const std::string sketch = (folder / (name + ".ino")).string();
  std::ofstream(sketch, std::ios::binary) << text;
  const CoreInstallation installation = ListCoreSources(kDebianArduinoAvrFolder, *board);
  CoreBuild core = PlanCoreBuild(*board, installation, CompilerIdentity(), cacheFolder.string(),
                                 std::to_string(getpid()));
  const bool cached = std::filesystem::exists(core.archive);
  SketchBuild build = PlanSketchBuild(*board, installation, sketch, folder.string(), core.archive,
                                      SketchWarnings::kStrict);
  built.elf = build.elf;
  built.hex = build.hexFile;
  BoardJob job(*board, std::move(core), cached, std::move(build), std::nullopt, false);
  RunJob(job, [&](const BoardJob&, const JobStep&) { ++built.stepsTaken; });
  built.failure = job.Failure();
  built.sizes = job.Sizes();
  return built;
}

}  // namespace kanbelogen
