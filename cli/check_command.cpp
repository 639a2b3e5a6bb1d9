#include "cli/check_command.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/duration_text.h"
#include "cli/error_report.h"
#include "cli/installed_boards.h"
#include "cli/motion_source.h"
#include "cli/robot_folder_reading.h"
#include "cli/terminal_text.h"
#include "conversion/conversion.h"
#include "conversion/line_check.h"
#include "conversion/motion_preview.h"
#include "sketch/table_size.h"

namespace kanbelogen {
namespace {

/// True when a delay the sketch plays is negative: Arduino's delay() takes it as an unsigned
/// long, 2^32 ms less its value.
bool HasNegativeWait(const ConversionResult& result) {
  return std::any_of(result.playback.begin(), result.playback.end(),
                     [](const PlaybackStep& step) { return step.delay < 0; });
}

/// Converts one motion file and writes its line, with its tables measured in both modes, and a
/// line for each field that sets its channel to 0; false when it fails, does not fit the board or
/// carries a ※.
bool WriteMotionLine(const MotionEntry& motion, const RobotCalibration& calibration,
                     const CheckArguments& arguments, const BoardDefinition& board,
                     Terminal& terminal, FileSystem& fileSystem) {
  const std::string name = VisibleOnTerminal(motion.name);
  const auto script = LoadMotionFileText(motion.path, terminal, fileSystem);
  if (!script) {
    terminal.standardOutput += name + ": 読み込めません\n";
    return false;
  }
  const ConversionResult converted = ConvertMotion(*script, calibration);
  if (converted.failure) {
    ReportError(terminal, motion.name, converted.failure->message);
    terminal.standardOutput += name + ": 変換できません\n";
    return false;
  }
  const std::array<std::size_t, 2> bytes{TableBytes(converted, ConversionMode::kWired),
                                         TableBytes(converted, ConversionMode::kWireless)};
  const MotionPreview preview = BuildMotionPreview(converted);
  const std::size_t capacity = (arguments.flash ? board.flashBytes : board.ramBytes).value_or(0);
  const std::string memory = arguments.flash ? "フラッシュ" : "RAM";
  std::string line = name + ": ポーズ " + std::to_string(converted.servoFrames.size()) +
                     "、デジタル " + std::to_string(converted.digitalFrames.size()) +
                     "、再生時間 " + SecondsText(preview.totalMs) + " 秒、データ 有線 " +
                     std::to_string(bytes[0]) + " B / 無線 " + std::to_string(bytes[1]) + " B (" +
                     ShownBoardName(board, arguments.board) + " の" + memory + " " +
                     std::to_string(capacity) + " B)";
  bool fits = true;
  if (bytes[1] > capacity) {
    line += bytes[0] > capacity ? " ※ " : " ※ 無線モードでは";
    line += memory + "に収まりません";
    fits = false;
  }
  if (!TableValuesFitBytes(converted)) {
    line += " ※ 0〜255 に収まらない値があります";
    fits = false;
  }
  if (HasNegativeWait(converted)) {
    line += " ※ 負の待ち時間があります（Arduino では約49.7日待ちます）";
    fits = false;
  }
  terminal.standardOutput += line + "\n";
  // Fields that set their channel to 0 are no error, but seldom meant: each on a line of its own
  // below the motion's.
  for (const ZeroingField& field : converted.zeroingFields) {
    terminal.standardOutput += "  " + std::to_string(field.lineIndex) + "行目 " +
                               VisibleOnTerminal(field.text) + ": " +
                               ZeroingFieldMessage(field.channel, field.plus) + "\n";
  }
  return fits;
}

/// What checking one motion file gave: its line for standard output, what it reported on
/// standard error, and whether it passed.
struct MotionCheck {
  std::string line;
  std::string messages;
  bool passed = false;
};

MotionCheck CheckMotion(const MotionEntry& motion, const RobotCalibration& calibration,
                        const CheckArguments& arguments, const BoardDefinition& board,
                        FileSystem& fileSystem) {
  Terminal terminal;
  MotionCheck check;
  check.passed = WriteMotionLine(motion, calibration, arguments, board, terminal, fileSystem);
  check.line = std::move(terminal.standardOutput);
  check.messages = std::move(terminal.standardError);
  return check;
}

/// Motion files a thread takes at least: a robot folder of a few dozen is checked on the calling
/// thread alone.
constexpr std::size_t kMotionsPerThread = 256;

/// Checks every motion file, in the folder's order. The files are independent of each other, so
/// a folder of thousands is checked by a thread for every kMotionsPerThread of them, up to the
/// machine's cores: most of a file's time is the system reading it.
std::vector<MotionCheck> CheckMotions(const std::vector<MotionEntry>& motions,
                                      const RobotCalibration& calibration,
                                      const CheckArguments& arguments, const BoardDefinition& board,
                                      FileSystem& fileSystem) {
  std::vector<MotionCheck> checks(motions.size());
  std::atomic<std::size_t> next{0};
  const auto checkRemaining = [&] {
    for (std::size_t at = next++; at < motions.size(); at = next++) {
      checks[at] = CheckMotion(motions[at], calibration, arguments, board, fileSystem);
    }
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::clamp<std::size_t>(motions.size() / kMotionsPerThread, 1, cores);
  std::vector<std::jthread> helpers;
  for (std::size_t helper = 1; helper < threads; ++helper) {
    try {
      helpers.emplace_back(checkRemaining);
    } catch (const std::system_error&) {
      break;  // no more threads: the ones started and this one check the rest
    }
  }
  checkRemaining();
  helpers.clear();  // joins them: checks is complete only then
  return checks;
}

}  // namespace

int RunCheck(const CheckArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  const BoardLookup lookup = LookUpBoard(arguments.board, Subcommand::kCheck, terminal);
  if (!lookup.board) return lookup.failureStatus;
  const auto folder = ReadRobotFolder(arguments.folder, terminal, fileSystem);
  if (!folder) return kExitFailure;
  if (folder->motions.empty()) {
    terminal.standardError +=
        VisibleOnTerminal(arguments.folder) + ": モーションファイルがありません\n";
  }
  bool allFit = true;
  for (MotionCheck& check :
       CheckMotions(folder->motions, folder->calibration, arguments, *lookup.board, fileSystem)) {
    terminal.standardOutput += check.line;
    terminal.standardError += check.messages;
    if (!check.passed) allFit = false;
  }
  return allFit ? kExitSuccess : kExitFailure;
}

}  // namespace kanbelogen
