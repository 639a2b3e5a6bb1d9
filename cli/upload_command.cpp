#include "cli/upload_command.h"

#include <filesystem>
#include <random>

#include "arduino/board_job.h"
#include "arduino/board_serial_ports.h"
#include "arduino/upload_plan.h"
#include "cli/board_sketch_options.h"
#include "cli/error_report.h"
#include "cli/installed_boards.h"
#include "cli/motion_source.h"
#include "conversion/conversion.h"
#include "robot/output_file.h"
#include "sketch/sketch_writer.h"
#include "sketch/table_size.h"
#include "system/board_job_setup.h"
#include "system/installed_core.h"
#include "system/job_steps.h"

namespace kanbelogen {
namespace {

/// A build folder of its own under the system's temporary folder, removed when it goes.
class BuildFolder {
 public:
  BuildFolder() {
    std::random_device random;
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      suffix_ = std::to_string(random());
      const auto candidate = base / ("kanbelogen-upload-" + suffix_);
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
    }
  }
  ~BuildFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BuildFolder(const BuildFolder&) = delete;
  BuildFolder& operator=(const BuildFolder&) = delete;

  /// Empty when no folder could be made.
  const std::string& Path() const { return path_; }
  const std::string& Suffix() const { return suffix_; }

 private:
  std::string path_;
  std::string suffix_;
};

int Fail(Terminal& terminal, const std::string& message) {
  terminal.standardError += "kanbelogen: " + message + "\n";
  return kExitFailure;
}

std::string MemoryText(std::size_t used, const std::optional<std::size_t>& capacity) {
  std::string text = std::to_string(used) + " B";
  if (capacity) text += " / " + std::to_string(*capacity) + " B";
  return text;
}

}  // namespace

int RunUpload(const UploadArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  const ConvertArguments& convert = arguments.convert;
  const BoardLookup lookup = LookUpBoard(*convert.board, Subcommand::kUpload, terminal);
  if (!lookup.board) return lookup.failureStatus;
  const BoardDefinition& board = *lookup.board;
  if (!CanUpload(board)) return Fail(terminal, CannotUploadMessage(board));
  std::string problem;
  const auto options = SketchOptionsForBoard(convert, board, problem);
  if (!options) {
    terminal.standardError += "kanbelogen: " + problem + "\n";
    return kExitUsage;
  }

  const auto input = ReadMotionInput(convert.file, convert.calibration, terminal, fileSystem);
  if (!input) return kExitFailure;
  const auto converted = ConvertMotionInput(*input, terminal);
  if (!converted) return kExitFailure;
  const ConversionResult& result = *converted;
  if (result.servoFrames.empty()) {
    ReportError(terminal, input->name, "ポーズ行がないため、書き込むスケッチを作れません。");
    return kExitFailure;
  }
  if (!TableValuesFitBytes(result)) {
    ReportError(
        terminal, input->name,
        "0〜255 に収まらない値があるため、書き込めません（kanbelogen check で確かめられます）。");
    return kExitFailure;
  }
  const std::string text = WriteSketchText(result, convert.mode, *options);

  const BuildFolder folder;
  if (folder.Path().empty()) return Fail(terminal, "ビルド用の一時フォルダを作れません。");
  const std::string sketchPath = folder.Path() + "/sketch.ino";
  if (const auto written = WriteOutputFile(fileSystem, sketchPath, text); !written) {
    return Fail(terminal, written.failure().message);
  }

  auto job = MakeBoardJob(lookup.core, board, sketchPath, folder.Path(), folder.Suffix(),
                          arguments.port, options->flash, problem);
  if (!job) return Fail(terminal, problem);
  RunJob(*job, [&](const BoardJob& running, const JobStep& step) {
    terminal.Progress("[" + std::to_string(running.StepNumber()) + "/" +
                      std::to_string(running.StepCount()) + "] " + step.progress + "\n");
  });
  if (job->Failure()) return Fail(terminal, job->Failure()->message);
  std::string done = "書き込みました: " + board.name + " (" + arguments.port + ")";
  if (job->Sizes()) {
    done += "、フラッシュ " + MemoryText(job->Sizes()->flashBytes, board.flashBytes) + "、RAM " +
            MemoryText(job->Sizes()->ramBytes, board.ramBytes);
  }
  terminal.standardError += done + "\n";
  return kExitSuccess;
}

}  // namespace kanbelogen
