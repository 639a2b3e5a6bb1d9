#include "cli/upload_command.h"

#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_job.h"
#include "arduino/board_serial_ports.h"
#include "arduino/terminal_text.h"
#include "arduino/upload_plan.h"
#include "cli/board_sketch_options.h"
#include "cli/error_report.h"
#include "cli/installed_boards.h"
#include "cli/library_sketch_source.h"
#include "cli/motion_source.h"
#include "cli/port_choice.h"
#include "cli/sketch_source.h"
#include "conversion/conversion.h"
#include "sketch/bridge_sketch.h"
#include "sketch/library_size.h"
#include "sketch/sketch_writer.h"
#include "system/interruption.h"
#include "system/job_steps.h"
#include "system/upload_preparation.h"

namespace kanbelogen {
namespace {

/// Writes "kanbelogen: " and message on standard error, a line for each of its lines (LF or
/// CR LF), each shown with visible escapes: board names, ports and the tools' output may hold
/// anything.
int Fail(Terminal& terminal, std::string_view message) {
  std::string text = "kanbelogen: ";
  for (std::size_t start = 0;;) {
    const std::size_t end = message.find('\n', start);
    std::string_view line = message.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    text += VisibleOnTerminal(line) + "\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  terminal.standardError += text;
  return kExitFailure;
}

std::string MemoryText(std::size_t used, const std::optional<std::size_t>& capacity) {
  std::string text = std::to_string(used) + " B";
  if (capacity) text += " / " + std::to_string(*capacity) + " B";
  return text;
}

/// A usage error found once the operand could be looked at: as the parser's are shown.
int UsageFailure(Terminal& terminal, std::string_view message) {
  terminal.standardError +=
      "kanbelogen: " + std::string(message) + "\n\n" + UsageText(Subcommand::kUpload);
  return kExitUsage;
}

}  // namespace

int RunUpload(const UploadArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
              const SerialPortLister& listPorts) {
  const ConvertArguments& convert = arguments.convert;
  // What is built: the bridge, a sketch of the user's own as it is, or motions.
  const bool userSketch =
      !convert.bridge && convert.moreFiles.empty() && IsSketchPath(convert.file, fileSystem);
  if (userSketch && arguments.motionOptions) {
    return UsageFailure(terminal,
                        VisibleOnTerminal(convert.file) +
                            " はスケッチなのでそのまま書き込みます。--board、--port、--core の"
                            "ほかのオプションは指定できません");
  }
  if (!convert.bridge && !userSketch && !convert.sketch.baud) {
    return UsageFailure(terminal, "--baud N (スケッチの通信速度) を指定してください");
  }
  const BoardLookup lookup =
      LookUpBoard(*convert.board, Subcommand::kUpload, terminal, convert.core);
  if (!lookup.board) return lookup.failureStatus;
  const BoardDefinition& board = *lookup.board;
  // Before the motion is read: a board that cannot be written needs no motion.
  if (auto uploadable = CheckUploadable(board); !uploadable) {
    return Fail(terminal, uploadable.failure().message);
  }
  std::optional<SketchOptions> options;
  std::optional<BridgePorts> bridgePorts;
  if (convert.bridge) {
    bridgePorts = BridgePortsOf(board);
    if (!bridgePorts) {
      terminal.standardError += "kanbelogen: " + VisibleOnTerminal(board.name) +
                                " にはブリッジに使えるシリアルポートがありません。\n";
      return kExitUsage;
    }
  } else if (!userSketch) {
    auto forBoard = SketchOptionsForBoard(convert, board);
    if (!forBoard) {
      terminal.standardError += "kanbelogen: " + forBoard.failure().message + "\n";
      return kExitUsage;
    }
    options = std::move(*forBoard);
  }
  std::string port = arguments.port;
  if (port.empty()) {
    const auto chosen =
        ChoosePluggedPort(ListPluggedPorts(listPorts, convert.core), &board, terminal);
    if (!chosen) return kExitUsage;
    port = *chosen;
  }

  // One motion, or a library of several: the motions, the sketch and how it names them; the
  // bridge and the user's sketch have no motions.
  std::vector<ConversionResult> results;
  std::optional<LibrarySketchSource> library;
  std::string text;
  std::string name;
  bool tablesInFlash = options && options->flash;
  if (convert.bridge) {
    text = WriteBridgeSketch(board.name, bridgePorts->computer, bridgePorts->controller,
                             convert.sketch.baud.value_or(0));
  } else if (userSketch) {
    auto sketch = ReadSketchSource(convert.file, fileSystem);
    if (!sketch) return Fail(terminal, sketch.failure().message);
    text = std::move(sketch->text);
  } else if (AsksForLibrary(convert, true, fileSystem)) {
    int status = kExitSuccess;
    library = PrepareLibrarySketch(convert, &board, *options, terminal, fileSystem, status);
    if (!library) return status;
    for (const LibraryMotion& motion : library->motions) results.push_back(motion.result);
    text = std::move(library->text);
    tablesInFlash = library->options.flash;
  } else {
    const auto input = ReadMotionInput(convert.file, convert.calibration, terminal, fileSystem);
    if (!input) return kExitFailure;
    auto converted = ConvertMotionInput(*input, terminal);
    if (!converted) return kExitFailure;
    name = input->name;
    ReportBoardValues(terminal, name, *converted);
    if (!converted->servoFrames.empty()) text = WriteSketchText(*converted, convert.mode, *options);
    results.push_back(std::move(*converted));
  }
  std::vector<const ConversionResult*> motions;
  for (const ConversionResult& result : results) motions.push_back(&result);

  // From here on an interruption stops the job and leaves nothing behind (see below).
  const InterruptionGuard interruptions;
  auto prepared = PrepareUpload(fileSystem, lookup.core, motions, text,
                                UploadRequest{board, port, tablesInFlash});
  if (!prepared) {
    // A library's lines that hold such values were told already, with their files.
    const auto report = [&](const std::string& message) {
      if (library) return Fail(terminal, message);
      ReportError(terminal, name, message);
      return kExitFailure;
    };
    switch (prepared.failure().kind) {
      case FailureKind::kNoPoses:
        return report(prepared.failure().message);
      case FailureKind::kValueNotAByte:
        return report(
            "0〜255 に収まらない値があるため、書き込めません（kanbelogen check で確かめ"
            "られます）。");
      default:
        return Fail(terminal, prepared.failure().message);
    }
  }
  BoardJob& job = prepared->Job();
  RunJob(job, [&](const BoardJob& running, const JobStep& step) {
    terminal.Progress("[" + std::to_string(running.StepNumber()) + "/" +
                      std::to_string(running.StepCount()) + "] " +
                      VisibleOnTerminal(step.progress) + "\n");
  });
  if (const int signal = InterruptingSignal()) {
    // The build folder and the core's work folder go with prepared, before the program ends by
    // the same signal (RunCommandLine).
    terminal.endedBySignal = signal;
    Fail(terminal, job.Failure() ? job.Failure()->message : "中止しました。");
    return 128 + signal;
  }
  if (job.Failure()) {
    // A library too large names the motions that take the most.
    if (library && job.Failure()->kind == FailureKind::kTooLarge) {
      return Fail(terminal, job.Failure()->message + "\n大きいモーション: " +
                                LargestMotionsText(library->motions, convert.mode));
    }
    return Fail(terminal, job.Failure()->message);
  }
  std::string done = "書き込みました: " + board.name + " (" + port + ")";
  if (job.Sizes()) {
    done += "、フラッシュ " + MemoryText(job.Sizes()->flashBytes, board.flashBytes) + "、RAM " +
            MemoryText(job.Sizes()->ramBytes, board.ramBytes);
  }
  terminal.standardError += VisibleOnTerminal(done) + "\n";
  return kExitSuccess;
}

}  // namespace kanbelogen
