#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/calibration.h"

namespace kanbelogen {

/// The two ways a motion is converted: wired sends the servo and digital frames alone, wireless
/// puts a 13-byte header frame before every frame for the radio link.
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

/// What a conversion keeps besides its result text.
enum class ConversionParts {
  kTextAndTables,  ///< the frames and the playback steps too, for the previews and sketches
  kTextOnly,       ///< the text alone, for a caller that only writes it out
};

/// Everything one conversion gives: the result text and, for a conversion that ran to its end,
/// the tables and the playback it wrote.
struct ConversionResult {
  /// The mode the script was converted in.
  ConversionMode mode = ConversionMode::kWired;
  /// The whole result text (every append begins with CR LF; may be empty).
  std::string resultText;
  /// The rows of Datas and DGDatas and the playback steps; filled only for a conversion that ran
  /// to its end (no failure, at least one pose line) and kept its tables.
  std::vector<ServoFrame> servoFrames;
  std::vector<DigitalFrame> digitalFrames;
  std::vector<PlaybackStep> playback;
  /// Per channel, whether its direction is "-", which inverts its output values.
  std::array<bool, kChannelCount> invertedChannels{};
  /// Set when a malformed or out-of-range line stopped the conversion; the message is shown in a
  /// box titled "エラー". The result text then holds what was appended before the line.
  std::optional<ConversionFailure> failure;
};

/// Takes a conversion's result text piece by piece once nothing can stop the conversion, so that
/// a caller that writes the text out need not hold all of it.
class ResultTextSink {
 public:
  virtual ~ResultTextSink() = default;
  /// Takes the next piece of the text, which ends between two statements (never inside a
  /// character); the view is valid only during the call.
  virtual void Take(std::string_view piece) = 0;
};

/// The output value a servo row shows for a channel holding `value`: where the channel is inverted
/// and the value is not 0, 221 minus the value; otherwise the value itself.
double ChannelOutputValue(double value, bool inverted);

/// The output values of channels 0 to 19 that the row of `frame` shows, each exactly the number
/// its text (ChannelValueText) spells.
std::array<double, kChannelCount> OutputValues(const ConversionResult& result,
                                               const ServoFrame& frame);

/// Converts a motion script (UTF-8, lines separated by CR LF) with the given calibration in the
/// given mode. Never throws for any input; linear in the script's size. The text and the failure
/// are the same whichever parts are kept. With a sink, a conversion that has written its tables
/// may hand it the text so far and then the playback block in pieces; those pieces followed by
/// the result's text are the text a conversion without a sink gives. A failed conversion never
/// calls the sink.
ConversionResult ConvertMotion(std::string_view script, const RobotCalibration& calibration,
                               ConversionMode mode,
                               ConversionParts parts = ConversionParts::kTextAndTables,
                               ResultTextSink* sink = nullptr);

}  // namespace kanbelogen
