#include "cli/command_line.h"

#include <variant>

#include "arduino/terminal_text.h"
#include "cli/arguments.h"
#include "cli/boards_command.h"
#include "cli/check_command.h"
#include "cli/convert_command.h"
#include "cli/monitor_command.h"
#include "cli/motion_source.h"
#include "cli/play_command.h"
#include "cli/ports_command.h"
#include "cli/pose_command.h"
#include "cli/program_dispatch.h"
#include "cli/timing_command.h"
#include "cli/typed_input.h"
#include "cli/upload_command.h"
#include "cli/version_text.h"
#include "robot/file_system.h"
#include "system/interruption.h"

namespace kanbelogen {
namespace {

int ShowUsageError(const UsageError& error, Terminal& terminal) {
  // The message may quote an argument, which may hold anything.
  terminal.standardError +=
      "kanbelogen: " + VisibleOnTerminal(error.message) + "\n\n" + UsageText(error.topic);
  return kExitUsage;
}

// Writes and closes one stream; the failure of either.
std::optional<StreamError> WriteAndClose(OutputStream stream, std::string_view text) {
  if (auto error = WriteStandardStream(stream, text)) return error;
  return CloseStandardStream(stream);
}

// Writes what the subcommand printed, after standard output's pieces written as they came and
// their failure, if any. A stream that fails turns a success into a failure; a failure of
// standard output is told on standard error, when that still works.
int WriteTerminalStreams(Terminal& terminal, int status, std::optional<StreamError> outputError) {
  if (!outputError) {
    outputError = WriteAndClose(OutputStream::kStandardOutput, terminal.standardOutput);
  }
  if (const std::optional<StreamError>& error = outputError) {
    terminal.standardError +=
        "kanbelogen: 標準出力に書き込めませんでした。" + StreamErrorText(*error) + "\n";
    if (status == kExitSuccess) status = kExitFailure;
  }
  if (WriteAndClose(OutputStream::kStandardError, terminal.standardError)) {
    if (status == kExitSuccess) status = kExitFailure;
  }
  return status;
}

}  // namespace

int RunSubcommand(const std::vector<std::string>& arguments, Terminal& terminal,
                  FileSystem& fileSystem, ChartExport* chartExport, MotionPlayer* player,
                  SerialPortLister listPorts) {
  if (!listPorts) listPorts = DescribeSerialPorts;
  // A folder or motion file alone opens the window; where this program runs without one (a
  // build without the window), that is refused as plainly as a chart is.
  if (!WindowPaths(arguments, fileSystem).empty()) {
    return ShowUsageError(
        UsageError{"このプログラムはウィンドウを開けません (フォルダ、モーションファイル)",
                   Subcommand::kNone},
        terminal);
  }
  const ParsedArguments parsed = ParseArguments(arguments);
  if (const auto* help = std::get_if<HelpRequest>(&parsed)) {
    terminal.standardOutput += UsageText(help->topic);
    return kExitSuccess;
  }
  if (std::holds_alternative<VersionRequest>(parsed)) {
    terminal.standardOutput += VersionText();
    return kExitSuccess;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) return ShowUsageError(*error, terminal);
  if (const auto* convert = std::get_if<ConvertArguments>(&parsed)) {
    return RunConvert(*convert, terminal, fileSystem);
  }
  if (const auto* check = std::get_if<CheckArguments>(&parsed)) {
    return RunCheck(*check, terminal, fileSystem);
  }
  if (const auto* upload = std::get_if<UploadArguments>(&parsed)) {
    return RunUpload(*upload, terminal, fileSystem, listPorts);
  }
  if (const auto* ports = std::get_if<PortsArguments>(&parsed)) {
    return RunPorts(*ports, terminal, listPorts);
  }
  if (const auto* monitor = std::get_if<MonitorArguments>(&parsed)) {
    return RunMonitor(*monitor, terminal, listPorts);
  }
  if (const auto* boards = std::get_if<BoardsArguments>(&parsed)) {
    return RunBoards(*boards, terminal);
  }
  if (const auto* play = std::get_if<PlayArguments>(&parsed)) {
    if (player == nullptr) {
      return ShowUsageError(
          UsageError{"このプログラムはシリアルポートで再生できません (play)", Subcommand::kPlay},
          terminal);
    }
    return RunPlay(*play, terminal, fileSystem, *player, listPorts);
  }
  if (const auto* pose = std::get_if<PoseArguments>(&parsed)) {
    if (!pose->dryRun && player == nullptr) {
      return ShowUsageError(
          UsageError{"このプログラムはシリアルポートに送れません (pose)", Subcommand::kPose},
          terminal);
    }
    return RunPose(*pose, terminal, fileSystem, player);
  }
  const auto& timing = std::get<TimingArguments>(parsed);
  if (!timing.charts.empty() && chartExport == nullptr) {
    return ShowUsageError(
        UsageError{"このプログラムはグラフを書き出せません (--svg, --png)", Subcommand::kTiming},
        terminal);
  }
  return RunTiming(timing, terminal, fileSystem, chartExport);
}

int RunCommandLine(const std::vector<std::string>& arguments, ChartExport* chartExport,
                   MotionPlayer* player) {
  GuardStandardStreams();
  Terminal terminal;
  terminal.readStandardInput = [] { return ReadStandardInput(kStandardInputMaxBytes); };
  terminal.standardInputFile = StandardInputIdentity();
  terminal.readTypedInput = StandardInputAsTyped();
  // Progress goes out at once, as it happens; a failure shows when standard error is written.
  terminal.writeProgress = [](const std::string& line) {
    WriteStandardStream(OutputStream::kStandardError, line);
  };
  terminal.standardErrorIsTerminal = IsTerminal(OutputStream::kStandardError);
  terminal.standardOutputIsTerminal = IsTerminal(OutputStream::kStandardOutput);
  // Output written as it is made stops at its first failure, which is told at the end.
  std::optional<StreamError> outputError;
  terminal.writeOutput = [&outputError](std::string_view piece) {
    if (!outputError) outputError = WriteStandardStream(OutputStream::kStandardOutput, piece);
  };
  const int status = RunSubcommand(arguments, terminal, RealFileSystem(), chartExport, player);
  const int written = WriteTerminalStreams(terminal, status, outputError);
  // Ended as the signal would have ended it, so that a shell running it stops too.
  if (terminal.endedBySignal != 0) EndBySignal(terminal.endedBySignal);
  return written;
}

}  // namespace kanbelogen
