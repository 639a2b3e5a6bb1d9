#include "conversion/conversion.h"

#include <charconv>
#include <cstddef>

#include "conversion/channel_value_text.h"
#include "conversion/digital_field.h"
#include "conversion/line_check.h"
#include "conversion/loop_code.h"
#include "conversion/move_delay.h"
#include "conversion/numeric_text.h"
#include "conversion/pose_field.h"
#include "conversion/script_lines.h"
#include "conversion/speed_code.h"
#include "conversion/text_writer.h"
#include "conversion/wait_time.h"

namespace kanbelogen {
namespace {

constexpr int16_t kStartSpeedCode = 15;
constexpr double kInversionBase = 221.0;
/// Room a servo row takes with values of up to four characters.
constexpr std::size_t kExpectedRowSize = 26 + kChannelCount * 5;

constexpr std::string_view kWirelessHeader =
    "//無線用 ヘッダーコード\r\n"
    "byte m0[14]={15,90,39,19,0,255,255,255,255,255,255,255,255};\r\n"
    "byte m1[14]={15,90,39,19,1,255,255,255,255,255,255,255,255};\r\n"
    "byte m2[14]={15,90,39,19,2,255,255,255,255,255,255,255,255};\r\n"
    "//無線用 ヘッダーコード(デジタルアウト用)\r\n"
    "byte DGm0[14]={15,90,21,19,3,255,255,255,255,255,255,255,255};\r\n"
    "byte DGm1[14]={15,90,21,19,4,255,255,255,255,255,255,255,255};\r\n"
    "byte DGm2[14]={15,90,21,19,5,255,255,255,255,255,255,255,255};\r\n";

void AppendNumber(std::string& out, int number) {
  char buffer[12];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, result.ptr);
}

/// The home position a calibration entry gives: its value when it is numeric text, else 0.
double HomeValue(const std::optional<std::string>& home) {
  return home ? NumericTextValue(*home) : 0.0;
}

bool IsInverted(const std::optional<std::string>& direction) {
  return direction == "-";
}

class Converter {
 public:
  Converter(std::string_view script, const RobotCalibration& calibration, ConversionMode mode,
            ConversionParts parts, ResultTextSink* sink, ConversionResult& result)
      : lines_(SplitScriptLines(script, kLineLimit + 1)),
        mode_(mode),
        keepTables_(parts == ConversionParts::kTextAndTables),
        sink_(sink),
        result_(result) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      home_[channel] = HomeValue(calibration.home[channel]);
      homeIsShort_[channel] = IsShortDecimal(home_[channel]);
      result_.invertedChannels[channel] = IsInverted(calibration.direction[channel]);
    }
  }

  void Run() {
    if (!CountLines() || (poseCount_ < 1 && digitalCount_ < 1)) return;
    std::string& out = result_.resultText;
    if (mode_ == ConversionMode::kWireless) out.append("\r\n").append(kWirelessHeader);
    if (poseCount_ < 1) return;
    if (lines_.front().starts_with(';')) {
      out.append("\r\n//").append(lines_.front().substr(1)).append("\r\n");
    }
    out.reserve(out.size() + EstimatedTextSize());
    dataStart_ = out.size();
    out.append("\r\n//制御用 データコード\r\nbyte Datas[");
    AppendNumber(out, poseCount_);
    out.append("][27] = {\r\n");
    if (keepTables_) result_.servoFrames.reserve(static_cast<std::size_t>(poseCount_));
    poseDelays_.reserve(static_cast<std::size_t>(poseCount_));
    TextWriter rows(out);
    const bool converted = MainPass(rows);
    rows.Finish();
    if (!converted) return Stop();
    out.append("} ;\r\n//制御用 データコード(デジタルアウト用)\r\nbyte DGDatas[");
    AppendNumber(out, digitalCount_);
    out.append("][9] = {\r\n");
    if (!DigitalPass()) return Stop();
    out.append("} ;");
    // Nothing stops the conversion after the tables: the sink may have the text from here on.
    if (keepTables_) {
      result_.playback = MakeLoopCode(lines_, mode_, poseDelays_, out);
    } else {
      AppendLoopCode(lines_, mode_, poseDelays_, out, sink_);
    }
  }

 private:
  /// Counts pose and digital lines up to the first end line; false (with the failure set) when
  /// the script reaches the line limit first.
  bool CountLines() {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      if (index == kLineLimit) return Fail(index);
      const LineKind kind = ClassifyLine(lines_[index], index);
      if (kind == LineKind::kEnd) break;
      if (kind == LineKind::kPose) ++poseCount_;
      if (kind == LineKind::kDigital) ++digitalCount_;
    }
    return true;
  }

  /// Room for the tables and the playback block of a script of short channel values: rows of
  /// up to four-character values, the longest playback statements, a timer for every other line.
  std::size_t EstimatedTextSize() const {
    constexpr std::size_t kPosePlayback = 72;
    constexpr std::size_t kDigitalRow = 64;
    constexpr std::size_t kDigitalPlayback = 66;
    constexpr std::size_t kTimer = 32;
    const auto poses = static_cast<std::size_t>(poseCount_);
    const auto digitals = static_cast<std::size_t>(digitalCount_);
    return 256 + poses * (kExpectedRowSize + kPosePlayback) +
           digitals * (kDigitalRow + kDigitalPlayback) + lines_.size() * kTimer;
  }

  bool MainPass(TextWriter& rows) {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      const std::string_view line = lines_[index];
      switch (ClassifyLine(line, index)) {
        case LineKind::kPose:
          if (!ApplyPoseLine(line, rows)) return Fail(index);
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

  bool ApplyPoseLine(std::string_view line, TextWriter& rows) {
    const bool wellFormed =
        ReadPoseFields(line, [&](const PoseField& field) { SetChannel(field); });
    if (!wellFormed) return false;
    WriteServoRow(rows);
    AddPose();
    return true;
  }

  /// Applies a pose field to its channel: its value by the pose field rule, held as the number
  /// its text spells, and its output value.
  void SetChannel(const PoseField& field) {
    const auto channel = static_cast<std::size_t>(field.channel);
    const double value = PoseFieldValue(field, home_[channel]);
    // From a home that is a short decimal every value a field sets (the home plus or minus a
    // 16-bit offset, 220, 1 or 0) has at most 11 digits, and so is the number its text spells.
    values_[channel] = homeIsShort_[channel] ? value : SpelledChannelValue(value);
    outputs_[channel] = ChannelOutputValue(values_[channel], result_.invertedChannels[channel]);
  }

  /// Writes the row of the current output values.
  void WriteServoRow(TextWriter& rows) {
    constexpr std::string_view kRowStart = "{253,26,6,1,";
    constexpr std::string_view kRowEnd = "254},\r\n";
    constexpr std::size_t kLongestCode = 6;
    constexpr std::size_t kLongestRow = kRowStart.size() + kLongestCode + 1 +
                                        kChannelCount * (kLongestChannelValueText + 1) +
                                        kRowEnd.size();
    char* at = rows.Room(kLongestRow);
    at = CopyText(at, kRowStart);
    at = std::to_chars(at, at + kLongestCode, speedCode_).ptr;
    *at++ = ',';
    for (double output : outputs_) {
      double spelled = 0.0;
      at = WriteChannelValueText(output, at, spelled);
      *at++ = ',';
    }
    rows.Written(CopyText(at, kRowEnd));
  }

  /// Keeps the delay after the pose, and its frame when the tables are kept.
  void AddPose() {
    poseDelays_.push_back(poseDelays_.empty()
                              ? DelayForTravel(kFirstPoseTravel, speedCode_)
                              : CalcMoveDelay(previousValues_, values_, speedCode_));
    previousValues_ = values_;
    if (keepTables_) result_.servoFrames.push_back(ServoFrame{speedCode_, values_});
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
    if (keepTables_) result_.digitalFrames.reserve(static_cast<std::size_t>(digitalCount_));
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
    if (!wellFormed) return false;
    std::string& out = result_.resultText;
    out.append("{253,8,7,");
    for (int16_t state : digital_.states) {
      AppendNumber(out, state);
      out.push_back(',');
    }
    out.append("254},\r\n");
    if (keepTables_) result_.digitalFrames.push_back(digital_);
    return true;
  }

  /// Records the malformed-line failure at `index`; always false.
  bool Fail(std::size_t index) {
    ConversionFailure failure;
    failure.lineIndex = static_cast<int16_t>(index);
    failure.lineText = std::string(lines_[index]);
    failure.message = MalformedLineMessage(index, lines_[index]);
    result_.failure = std::move(failure);
    return false;
  }

  /// The conversion stopped at a malformed line: the data text is dropped, and only complete
  /// conversions carry frames.
  void Stop() {
    result_.resultText.resize(dataStart_);
    result_.servoFrames.clear();
    result_.digitalFrames.clear();
  }

  std::vector<std::string_view> lines_;
  ConversionMode mode_;
  // False when only the text is asked for: the frames and the playback steps, larger than the
  // text itself, are then never held.
  bool keepTables_;
  ResultTextSink* sink_;
  ConversionResult& result_;
  std::array<double, kChannelCount> home_{};
  std::array<bool, kChannelCount> homeIsShort_{};
  int16_t poseCount_ = 0;
  int16_t digitalCount_ = 0;
  std::size_t dataStart_ = 0;
  // Each channel's current value and output value; every channel starts at 0.
  PoseValues values_{};
  PoseValues outputs_{};
  // The values after the pose before, which the move delay is measured from.
  PoseValues previousValues_{};
  DigitalFrame digital_;
  int16_t speedCode_ = kStartSpeedCode;
  std::vector<int16_t> poseDelays_;
};

}  // namespace

double ChannelOutputValue(double value, bool inverted) {
  return inverted && value != 0.0 ? kInversionBase - value : value;
}

std::array<double, kChannelCount> OutputValues(const ConversionResult& result,
                                               const ServoFrame& frame) {
  std::array<double, kChannelCount> outputs{};
  for (std::size_t channel = 0; channel < outputs.size(); ++channel) {
    outputs[channel] = SpelledChannelValue(
        ChannelOutputValue(frame.channelValues[channel], result.invertedChannels[channel]));
  }
  return outputs;
}

ConversionResult ConvertMotion(std::string_view script, const RobotCalibration& calibration,
                               ConversionMode mode, ConversionParts parts, ResultTextSink* sink) {
  ConversionResult result;
  result.mode = mode;
  Converter(script, calibration, mode, parts, sink, result).Run();
  return result;
}

}  // namespace kanbelogen
