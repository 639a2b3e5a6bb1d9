#include "cli/check_command.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "arduino/terminal_text.h"
#include "cli/duration_text.h"
#include "cli/error_report.h"
#include "cli/installed_boards.h"
#include "cli/motion_source.h"
#include "cli/robot_folder_reading.h"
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

/// What checking one motion file gave: its line for standard output, what it reported on
/// standard error, whether it passed, and the bytes its tables take in each mode when it can go
/// into a library (it converts and has a pose).
struct MotionCheck {
  std::string line;
  std::string messages;
  bool passed = false;
  std::optional<std::array<std::size_t, 2>> bytes;
};

/// Converts one motion file and writes its line, with its tables measured in both modes (kept in
/// check), and a line for each field that sets its channel to 0; false when it fails, does not
/// fit the board or carries a ※.
bool WriteMotionLine(const std::vector<MotionEntry>& motions, int position,
                     const RobotCalibration& calibration, const CheckArguments& arguments,
                     const BoardDefinition& board, Terminal& terminal, FileSystem& fileSystem,
                     MotionCheck& check) {
  const MotionEntry& motion = motions[position];
  const std::string name = VisibleOnTerminal(motion.name);
  const auto script = LoadedMotionText(motion.path, ReadListedMotion(motions, position, fileSystem),
                                       terminal, fileSystem);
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
  if (!converted.servoFrames.empty()) check.bytes = bytes;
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

MotionCheck CheckMotion(const std::vector<MotionEntry>& motions, int position,
                        const RobotCalibration& calibration, const CheckArguments& arguments,
                        const BoardDefinition& board, FileSystem& fileSystem) {
  Terminal terminal;
  MotionCheck check;
  check.passed = WriteMotionLine(motions, position, calibration, arguments, board, terminal,
                                 fileSystem, check);
  check.line = std::move(terminal.standardOutput);
  check.messages = std::move(terminal.standardError);
  return check;
}

/// Motion files a thread takes at least. A file takes some 14 µs, a third of it the system
/// opening and reading it; a thread costs about as much as a few files to start (its code page
/// converter included), and more threads than that only contend: on folders of 200 files, a
/// thread for every 50 checked them fastest. A folder of a few dozen is checked on the calling
/// thread alone.
constexpr std::size_t kMotionsPerThread = 50;

/// Checks every motion file, in the folder's order. The files are independent of each other, so
/// a folder of hundreds is checked by a thread for every kMotionsPerThread of them, up to the
/// machine's cores.
std::vector<MotionCheck> CheckMotions(const std::vector<MotionEntry>& motions,
                                      const RobotCalibration& calibration,
                                      const CheckArguments& arguments, const BoardDefinition& board,
                                      FileSystem& fileSystem) {
  std::vector<MotionCheck> checks(motions.size());
  std::atomic<std::size_t> next{0};
  const auto checkRemaining = [&] {
    for (std::size_t at = next++; at < motions.size(); at = next++) {
      checks[at] =
          CheckMotion(motions, static_cast<int>(at), calibration, arguments, board, fileSystem);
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

/// The line of the library of every motion: the sum of their tables in each mode against the
/// board, and when it does not fit, the largest motions; or why the motions make no library.
std::string LibraryLine(const std::vector<MotionEntry>& motions,
                        const std::vector<MotionCheck>& checks, const CheckArguments& arguments,
                        const BoardDefinition& board) {
  const std::string start = "ライブラリ (" + std::to_string(motions.size()) + " モーション): ";
  std::array<std::size_t, 2> total{0, 0};
  for (const MotionCheck& check : checks) {
    if (!check.bytes) {
      return start + "変換できないかポーズ行のないモーションがあるため、まとめられません\n";
    }
    total[0] += (*check.bytes)[0];
    total[1] += (*check.bytes)[1];
  }
  const std::size_t capacity = (arguments.flash ? board.flashBytes : board.ramBytes).value_or(0);
  const std::string memory = arguments.flash ? "フラッシュ" : "RAM";
  std::string line = start + "データ 有線 " + std::to_string(total[0]) + " B / 無線 " +
                     std::to_string(total[1]) + " B (" + ShownBoardName(board, arguments.board) +
                     " の" + memory + " " + std::to_string(capacity) + " B)";
  if (total[1] > capacity) {
    // The largest motions in the mode that does not fit: wired when neither does.
    const bool wired = total[0] > capacity;
    std::vector<std::pair<std::size_t, std::size_t>> sizes;  // bytes, motion
    for (std::size_t at = 0; at < checks.size(); ++at) {
      sizes.emplace_back((*checks[at].bytes)[wired ? 0 : 1], at);
    }
    std::stable_sort(sizes.begin(), sizes.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string largest;
    for (std::size_t at = 0; at < std::min<std::size_t>(3, sizes.size()); ++at) {
      largest += (largest.empty() ? "" : "、") + VisibleOnTerminal(motions[sizes[at].second].name) +
                 " " + std::to_string(sizes[at].first) + " B";
    }
    line += (wired ? " ※ " : " ※ 無線モードでは") + memory +
            "に収まりません（大きいモーション: " + largest + "）";
  }
  return line + "\n";
}

}  // namespace

int RunCheck(const CheckArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  const BoardLookup lookup =
      LookUpBoard(arguments.board, Subcommand::kCheck, terminal, arguments.core);
  if (!lookup.board) return lookup.failureStatus;
  terminal.Progress(CoreReadLine(lookup.core));
  const auto folder = ReadRobotFolder(arguments.folder, terminal, fileSystem);
  if (!folder) return kExitFailure;
  if (folder->motions.empty()) {
    terminal.standardError +=
        VisibleOnTerminal(arguments.folder) + ": モーションファイルがありません\n";
  }
  bool allFit = true;
  const std::vector<MotionCheck> checks =
      CheckMotions(folder->motions, folder->calibration, arguments, *lookup.board, fileSystem);
  for (const MotionCheck& check : checks) {
    terminal.standardOutput += check.line;
    terminal.standardError += check.messages;
    if (!check.passed) allFit = false;
  }
  // The library is a sketch one may make of them: its line says whether it fits, and leaves the
  // exit status to the motions.
  if (!folder->motions.empty()) {
    terminal.standardOutput += LibraryLine(folder->motions, checks, arguments, *lookup.board);
  }
  return allFit ? kExitSuccess : kExitFailure;
}

}  // namespace kanbelogen
