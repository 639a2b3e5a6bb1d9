#include "cli/check_command.h"

#include <algorithm>
#include <array>

#include "cli/duration_text.h"
#include "cli/error_report.h"
#include "cli/motion_source.h"
#include "cli/robot_folder_reading.h"
#include "cli/table_size.h"
#include "cli/terminal_text.h"
#include "conversion/conversion.h"
#include "conversion/motion_preview.h"

namespace kanbelogen {
namespace {

/// True when a delay the sketch plays is negative: Arduino's delay() takes it as an unsigned
/// long, 2^32 ms less its value.
bool HasNegativeWait(const ConversionResult& result) {
  return std::any_of(result.playback.begin(), result.playback.end(),
                     [](const PlaybackStep& step) { return step.delay < 0; });
}

/// Converts one motion file in both modes and writes its line; false when it fails.
bool CheckMotion(const MotionEntry& motion, const RobotCalibration& calibration,
                 const CheckArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  const std::string name = VisibleOnTerminal(motion.name);
  const auto script = LoadMotionFileText(motion.path, terminal, fileSystem);
  if (!script) {
    terminal.standardOutput += name + ": 読み込めません\n";
    return false;
  }
  const std::array<ConversionMode, 2> modes{ConversionMode::kWired, ConversionMode::kWireless};
  std::array<std::size_t, 2> bytes{};
  ConversionResult wired;
  for (std::size_t i = 0; i < modes.size(); ++i) {
    ConversionResult result = ConvertMotion(*script, calibration, modes[i]);
    if (result.failure) {
      ReportError(terminal, motion.name, result.failure->message);
      terminal.standardOutput += name + ": 変換できません\n";
      return false;
    }
    bytes[i] = TableBytes(result, modes[i]);
    if (modes[i] == ConversionMode::kWired) wired = std::move(result);
  }
  const MotionPreview preview = BuildMotionPreview(wired);
  const std::size_t capacity =
      arguments.flash ? arguments.board->flashBytes : arguments.board->ramBytes;
  const std::string memory = arguments.flash ? "フラッシュ" : "RAM";
  std::string line = name + ": ポーズ " + std::to_string(wired.servoFrames.size()) + "、デジタル " +
                     std::to_string(wired.digitalFrames.size()) + "、再生時間 " +
                     SecondsText(preview.totalMs) + " 秒、データ 有線 " + std::to_string(bytes[0]) +
                     " B / 無線 " + std::to_string(bytes[1]) + " B (" +
                     std::string(arguments.board->name) + " の" + memory + " " +
                     std::to_string(capacity) + " B)";
  if (bytes[1] > capacity) {
    line += bytes[0] > capacity ? " ※ " : " ※ 無線モードでは";
    line += memory + "に収まりません";
  }
  if (!TableValuesFitBytes(wired)) line += " ※ 0〜255 に収まらない値があります";
  if (HasNegativeWait(wired)) line += " ※ 負の待ち時間があります（Arduino では約49.7日待ちます）";
  terminal.standardOutput += line + "\n";
  return true;
}

}  // namespace

int RunCheck(const CheckArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  const auto folder = ReadRobotFolder(arguments.folder, terminal, fileSystem);
  if (!folder) return kExitFailure;
  if (folder->motions.empty()) {
    terminal.standardError +=
        VisibleOnTerminal(arguments.folder) + ": モーションファイルがありません\n";
  }
  bool allConverted = true;
  for (const MotionEntry& motion : folder->motions) {
    if (!CheckMotion(motion, folder->calibration, arguments, terminal, fileSystem)) {
      allConverted = false;
    }
  }
  return allConverted ? kExitSuccess : kExitFailure;
}

}  // namespace kanbelogen
