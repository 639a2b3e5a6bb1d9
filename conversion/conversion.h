#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/calibration.h"
#include "conversion/table_allocator.h"

namespace kanbelogen {

/// The two ways a motion is converted: wired sends the servo and digital frames alone, wireless
/// puts a 13-byte header frame before every frame for the radio link.
enum class ConversionMode { kWired, kWireless };

/// One row of the pose table: the 20 channel values after one pose line, before direction
/// inversion, each exactly the number its text spells (see PoseEntryText).
struct PoseRow {
  /// False for a row no pose line wrote (row N, and the rows after a malformed line): each of its
  /// entries is the empty text and counts as 0.
  bool filled = false;
  std::array<double, kChannelCount> values{};

  friend bool operator==(const PoseRow&, const PoseRow&) = default;
};

/// The pose table (the window keeps it as mstrPoseData): row k holds the channel values after
/// pose line k. A completed conversion has N + 1 rows, the last one empty.
using PoseTable = std::vector<PoseRow, TableAllocator<PoseRow>>;

/// The text of entry `channel` (0 to 19) of a pose table row: its value as ChannelValueText
/// writes it, or the empty text when the row is empty.
std::string PoseEntryText(const PoseRow& row, int channel);

/// The pose speed list (the window keeps it as mintPoseSpeed): entry k is the speed code of
/// frame row k; a completed conversion has N + 1 entries, the last one 0.
using PoseSpeedList = std::vector<int16_t>;

/// One row of the servo data table Datas.
struct ServoFrame {
  int16_t speedCode = 15;
  /// Output values of channels 0 to 19 (inverted where the direction is "-"); the row shows
  /// each as ChannelValueText writes it, and each is exactly the number that text spells.
  std::array<double, kChannelCount> outputValues{};
};

/// One row of the digital data table DGDatas: the states of outputs 0 to 3.
struct DigitalFrame {
  std::array<int16_t, kDigitalOutputCount> states{};
};

/// One step of the playback statements, in script order.
struct PlaybackStep {
  enum class Kind {
    kPose,     ///< optional header, Serial.write(Datas[number],26); delay(delay);
    kTimer,    ///< delay(delay); //タイマー
    kDigital,  ///< optional header, Serial.write(DGDatas[number],8); delay(1);
  };
  Kind kind = Kind::kPose;
  int16_t lineIndex = 0;  ///< index of the script line that wrote the step
  int16_t number = 0;     ///< pose number or digital number (0 for a timer step)
  int16_t delay = 0;      ///< pose delay, wait value, or 1 for a digital step
};

/// Why a conversion stopped: the offending line and the exact message box text.
struct ConversionFailure {
  int16_t lineIndex = 0;
  std::string lineText;
  /// "不適切な文字列を検出" + index + "行目 " + CR LF + the line.
  std::string message;
};

/// Everything one click of a convert button leaves for the window to apply.
struct ConversionResult {
  /// The final text of txtResult (every append begins with CR LF; may be empty).
  std::string resultText;
  /// True when the conversion created new pose tables (it got past its early exits); the window
  /// replaces mstrPoseData and mintPoseSpeed only then.
  bool tablesReplaced = false;
  PoseTable poseData;
  PoseSpeedList poseSpeed;
  /// The rows of Datas and DGDatas and the playback steps; filled only for a conversion that ran
  /// to its end (no failure, at least one pose line).
  std::vector<ServoFrame, TableAllocator<ServoFrame>> servoFrames;
  std::vector<DigitalFrame> digitalFrames;
  std::vector<PlaybackStep> playback;
  /// Set when a malformed or out-of-range line stopped the conversion; the window shows
  /// failure->message in a box titled "エラー" after applying the rest.
  std::optional<ConversionFailure> failure;
};

/// Converts a motion script (UTF-8, lines separated by CR LF) with the given calibration in the
/// given mode. Never throws for any input; linear in the script's size.
ConversionResult ConvertMotion(std::string_view script, const RobotCalibration& calibration,
                               ConversionMode mode);

}  // namespace kanbelogen
