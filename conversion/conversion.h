#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/calibration.h"
#include "result/result.h"

namespace kanbelogen {

/// The two ways a converted motion is sent: wired sends the servo and digital frames alone,
/// wireless puts a 13-byte header frame before every frame for the radio link. The conversion
/// does not depend on it; the sketch writers and the playback take it.
enum class ConversionMode { kWired, kWireless };

/// One row of the servo data table Datas, written for one pose line; the values the row shows are
/// OutputValues.
struct ServoFrame {
  int16_t speedCode = 15;
  /// The channel values after the pose line, before direction inversion, each exactly the number
  /// its text (ChannelValueText) spells; a channel that the line does not name keeps its value
  /// from the pose before, and one never named holds 0.
  std::array<double, kChannelCount> channelValues{};
};

/// One row of the digital data table DGDatas: the states of outputs 0 to 3.
struct DigitalFrame {
  std::array<int16_t, kDigitalOutputCount> states{};
};

/// One step of the playback, in script order: what the sketch sends and how long it then waits.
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

/// Why a conversion stopped.
enum class ConversionProblem {
  /// A malformed pose or digital field, or an S, W, channel or offset value beyond 16 bits.
  kMalformedLine,
  /// The script reaches line index 32767, the first a script may not hold, before an end line;
  /// nothing of it is converted.
  kTooManyLines,
};

/// A stopped conversion: its kind, the exact message box text ("不適切な文字列を検出", the line
/// index, "行目 ", CR LF and the whole line), shown in a box titled "エラー", and the line, which
/// the window selects.
struct ConversionFailure : Failure<ConversionProblem> {
  int16_t lineIndex = 0;
  std::string lineText;
};

/// A pose field whose offset text is not numeric (5+x, 5+1x, 5+): no error, but it sets its
/// channel to 0 whatever the sign and the home position, which is seldom what was meant.
struct ZeroingField {
  int16_t lineIndex = 0;
  std::string text;  ///< the field as the line holds it
  int channel = 0;
  bool plus = true;  ///< the sign
  bool operator==(const ZeroingField&) const = default;
};

/// What one conversion gives: the motion as data, from which the sketch writers write every text
/// and the playback its bytes.
struct ConversionResult {
  /// The characters of line 0 after its leading ";"; nothing when line 0 is no title line.
  std::optional<std::string> title;
  /// The pose lines and digital lines before the first end line; 0 both for a script too long
  /// (kTooManyLines). Without a pose line nothing is converted, but a wireless sketch of digital
  /// lines alone still shows its header block.
  int16_t poseLineCount = 0;
  int16_t digitalLineCount = 0;
  /// The rows of Datas and DGDatas, the playback steps and the zeroing fields; filled only for a
  /// conversion that ran to its end (no failure, at least one pose line).
  std::vector<ServoFrame> servoFrames;
  std::vector<DigitalFrame> digitalFrames;
  std::vector<PlaybackStep> playback;
  std::vector<ZeroingField> zeroingFields;
  /// Per channel, whether its direction is "-", which inverts its output values.
  std::array<bool, kChannelCount> invertedChannels{};
  /// Set when a malformed or out-of-range line, or a script too long, stopped the conversion.
  std::optional<ConversionFailure> failure;
};

/// The output value a servo row shows for a channel holding `value`: where the channel is inverted
/// and the value is not 0, 221 minus the value; otherwise the value itself.
inline double ChannelOutputValue(double value, bool inverted) {
  return inverted && value != 0.0 ? 221.0 - value : value;
}

/// The output values of channels 0 to 19 that the row of `frame` shows, each exactly the number
/// its text (ChannelValueText) spells.
std::array<double, kChannelCount> OutputValues(const ConversionResult& result,
                                               const ServoFrame& frame);

/// The home position from which the conversion takes channel's pose fields: the calibration's
/// entry when it is numeric text, else 0 (an entry never filled among them).
double HomePositionOf(const RobotCalibration& calibration, int channel);

/// Converts a motion script (UTF-8, lines separated by CR LF) with the given calibration. Never
/// throws for any input; linear in the script's size.
ConversionResult ConvertMotion(std::string_view script, const RobotCalibration& calibration);

}  // namespace kanbelogen
