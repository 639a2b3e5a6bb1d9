#include "conversion/conversion.h"

#include <cmath>
#include <cstddef>

#include "conversion/channel_value_text.h"
#include "conversion/digital_field.h"
#include "conversion/line_check.h"
#include "conversion/move_delay.h"
#include "conversion/numeric_text.h"
#include "conversion/playback_steps.h"
#include "conversion/pose_field.h"
#include "conversion/script_lines.h"
#include "conversion/speed_code.h"
#include "conversion/wait_time.h"

namespace kanbelogen {
namespace {

constexpr int16_t kStartSpeedCode = 15;

bool IsInverted(const std::optional<std::string>& direction) {
  return direction == "-";
}

/// True when every value a pose field sets from home (home plus or minus a 16-bit offset, 220, 1
/// or 0) is the number its text spells, as from homes such as 90 or 80.5: home is a whole number
/// of sixteenths below 10^6, so that each of those values has at most 11 digits. Spelling the
/// values then is no work; the conversion spells only those from other homes.
bool SpellsItsValues(double home) {
  constexpr double kLimit = 1e6;
  const double sixteenths = home * 16;  // exact: a power of two
  return std::fabs(home) < kLimit && sixteenths == std::trunc(sixteenths);
}

class Converter {
 public:
  Converter(std::string_view script, const RobotCalibration& calibration, ConversionResult& result)
      : lines_(SplitScriptLines(script, kLineLimit + 1)), result_(result) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      home_[channel] = HomePositionOf(calibration, channel);
      homeSpellsValues_[channel] = SpellsItsValues(home_[channel]);
      result_.invertedChannels[channel] = IsInverted(calibration.direction[channel]);
    }
    if (!lines_.empty() && lines_.front().starts_with(';')) {
      result_.title = std::string(lines_.front().substr(1));
    }
  }

  void Run() {
    if (!CountLines() || result_.poseLineCount < 1) return;
    const auto poses = static_cast<std::size_t>(result_.poseLineCount);
    result_.servoFrames.reserve(poses);
    result_.digitalFrames.reserve(static_cast<std::size_t>(result_.digitalLineCount));
    poseDelays_.reserve(poses);
    if (!MainPass() || !DigitalPass()) return Stop();
    result_.playback = ListPlaybackSteps(lines_, poseDelays_);
    for (const Zeroing& zeroing : zeroing_) {
      result_.zeroingFields.push_back({static_cast<int16_t>(zeroing.lineIndex),
                                       std::string(zeroing.text), zeroing.field.channel,
                                       zeroing.field.plus});
    }
  }

 private:
  /// Counts pose and digital lines up to the first end line; false (with the failure set and no
  /// count kept) when the script reaches the line limit first.
  bool CountLines() {
    int16_t poses = 0;
    int16_t digitals = 0;
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      if (index == kLineLimit) return Fail(index, ConversionProblem::kTooManyLines);
      const LineKind kind = ClassifyLine(lines_[index], index);
      if (kind == LineKind::kEnd) break;
      if (kind == LineKind::kPose) ++poses;
      if (kind == LineKind::kDigital) ++digitals;
    }
    result_.poseLineCount = poses;
    result_.digitalLineCount = digitals;
    return true;
  }

  bool MainPass() {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      const std::string_view line = lines_[index];
      switch (ClassifyLine(line, index)) {
        case LineKind::kPose:
          if (!ApplyPoseLine(line, index)) return Fail(index);
          break;
        case LineKind::kCommand:
          if (!ApplyCommandLine(line)) return Fail(index);
          break;
        case LineKind::kEnd:
          return true;
        case LineKind::kDigital:
        case LineKind::kTitle:
        case LineKind::kIgnored:
          break;
      }
    }
    return true;
  }

  bool ApplyPoseLine(std::string_view line, std::size_t index) {
    const bool wellFormed =
        ReadPoseFields(line, [&](const PoseField& field, std::string_view text) {
          SetChannel(field);
          if (!field.offsetNumeric) zeroing_.push_back({index, text, field});
        });
    if (!wellFormed) return false;
    poseDelays_.push_back(
        poseDelays_.empty()
            ? DelayForTravel(kFirstPoseTravel, speedCode_)
            : CalcMoveDelay(result_.servoFrames.back().channelValues, values_, speedCode_));
    result_.servoFrames.push_back(ServoFrame{speedCode_, values_});
    return true;
  }

  /// Applies a pose field to its channel: its value by the pose field rule, held as the number
  /// its text spells, from which the travels are measured.
  void SetChannel(const PoseField& field) {
    const auto channel = static_cast<std::size_t>(field.channel);
    const double value = PoseFieldValue(field, home_[channel]);
    values_[channel] = homeSpellsValues_[channel] ? value : SpelledChannelValue(value);
  }

  /// A command line sets the speed code unless its code is 0; an S or W value out of range stops
  /// the conversion.
  bool ApplyCommandLine(std::string_view line) {
    const std::optional<int16_t> code = GetSpeedCode(line);
    if (!code || !GetWaitTime(line)) return false;
    if (*code != 0) speedCode_ = *code;
    return true;
  }

  bool DigitalPass() {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      const std::string_view line = lines_[index];
      const LineKind kind = ClassifyLine(line, index);
      if (kind == LineKind::kEnd) return true;
      if (kind == LineKind::kDigital && !ApplyDigitalLine(line)) return Fail(index);
    }
    return true;
  }

  bool ApplyDigitalLine(std::string_view line) {
    const bool wellFormed = ForEachField(line, [&](std::string_view text) {
      const std::optional<DigitalSetting> setting = ReadDigitalField(text);
      if (!setting) return false;
      digital_.states[setting->output] = setting->state;
      return true;
    });
    if (wellFormed) result_.digitalFrames.push_back(digital_);
    return wellFormed;
  }

  /// Records the failure at the line at `index`; always false.
  bool Fail(std::size_t index, ConversionProblem problem = ConversionProblem::kMalformedLine) {
    ConversionFailure failure;
    failure.kind = problem;
    failure.message = MalformedLineMessage(index, lines_[index]);
    failure.lineIndex = static_cast<int16_t>(index);
    failure.lineText = std::string(lines_[index]);
    result_.failure = std::move(failure);
    return false;
  }

  /// The conversion stopped at a malformed line: only complete conversions carry frames.
  void Stop() {
    result_.servoFrames.clear();
    result_.digitalFrames.clear();
  }

  std::vector<std::string_view> lines_;
  ConversionResult& result_;
  std::array<double, kChannelCount> home_{};
  std::array<bool, kChannelCount> homeSpellsValues_{};
  // Each channel's current value; every channel starts at 0.
  PoseValues values_{};
  DigitalFrame digital_;
  int16_t speedCode_ = kStartSpeedCode;
  std::vector<int16_t> poseDelays_;
  /// The fields that set their channel to 0, noted where they are read and copied into the
  /// result once the conversion has run to its end: a copy at each field would weigh on the loop
  /// that reads every field.
  struct Zeroing {
    std::size_t lineIndex;
    std::string_view text;
    PoseField field;
  };
  std::vector<Zeroing> zeroing_;
};

}  // namespace

std::array<double, kChannelCount> OutputValues(const ConversionResult& result,
                                               const ServoFrame& frame) {
  std::array<double, kChannelCount> outputs{};
  for (std::size_t channel = 0; channel < outputs.size(); ++channel) {
    outputs[channel] = SpelledChannelValue(
        ChannelOutputValue(frame.channelValues[channel], result.invertedChannels[channel]));
  }
  return outputs;
}

double HomePositionOf(const RobotCalibration& calibration, int channel) {
  if (channel < 0 || channel >= kChannelCount) return 0.0;
  const std::optional<std::string>& home = calibration.home[channel];
  return home ? NumericTextValue(*home) : 0.0;
}

ConversionResult ConvertMotion(std::string_view script, const RobotCalibration& calibration) {
  ConversionResult result;
  Converter(script, calibration, result).Run();
  return result;
}

}  // namespace kanbelogen
