#include "conversion/conversion.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "conversion/channel_value_text.h"
#include "conversion/digital_field.h"
#include "conversion/loop_code.h"
#include "conversion/move_delay.h"
#include "conversion/numeric_text.h"
#include "conversion/pose_field.h"
#include "conversion/script_lines.h"
#include "conversion/speed_code.h"
#include "conversion/wait_time.h"

namespace kanbelogen {
namespace {

/// The counting pass stops at this line index when no end line came before it.
constexpr std::size_t kLineLimit = 32767;
constexpr int16_t kStartSpeedCode = 15;
constexpr double kInversionBase = 221.0;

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

/// One channel's current value, kept as its pose table text, as the number that text holds, and
/// as the text its Datas rows show.
struct Channel {
  std::string text = "0";
  double value = 0.0;
  std::string output = "0";
};

/// Whole numbers of this magnitude read back from their text unchanged.
constexpr double kExactWholeLimit = 1e15;

class Converter {
 public:
  Converter(std::string_view script, const RobotCalibration& calibration, int16_t modeIndex)
      : lines_(SplitScriptLines(script, kLineLimit + 1)), wireless_(modeIndex == kWirelessMode) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      home_[channel] = HomeValue(calibration.home[channel]);
      inverted_[channel] = IsInverted(calibration.direction[channel]);
    }
    modeIndex_ = modeIndex;
  }

  ConversionResult Run() {
    if (!CountLines()) return std::move(result_);
    if (poseCount_ < 1 && digitalCount_ < 1) return std::move(result_);
    std::string& out = result_.resultText;
    if (wireless_) out.append("\r\n").append(kWirelessHeader);
    if (poseCount_ < 1) return std::move(result_);
    if (lines_.front().starts_with(';')) {
      out.append("\r\n//").append(lines_.front().substr(1)).append("\r\n");
    }
    out.reserve(out.size() + EstimatedTableSize());
    dataStart_ = out.size();
    out.append("\r\n//制御用 データコード\r\nbyte Datas[");
    AppendNumber(out, poseCount_);
    out.append("][27] = {\r\n");
    CreateTables();
    if (!MainPass()) return Stopped();
    out.append("} ;\r\n//制御用 データコード(デジタルアウト用)\r\nbyte DGDatas[");
    AppendNumber(out, digitalCount_);
    out.append("][9] = {\r\n");
    if (!DigitalPass()) return Stopped();
    out.append("} ;");
    AppendPlaybackBlock(lines_, modeIndex_, poseValues_, result_.poseSpeed, out, result_.playback);
    return std::move(result_);
  }

 private:
  /// Counts pose and digital lines up to the first end line; false (with the failure set) when
  /// the script reaches the line limit first.
  bool CountLines() {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      if (index == kLineLimit) {
        Fail(index);
        return false;
      }
      const LineKind kind = ClassifyLine(lines_[index], index);
      if (kind == LineKind::kEnd) break;
      if (kind == LineKind::kPose) ++poseCount_;
      if (kind == LineKind::kDigital) ++digitalCount_;
    }
    return true;
  }

  std::size_t EstimatedTableSize() const {
    const auto poses = static_cast<std::size_t>(poseCount_);
    const auto digitals = static_cast<std::size_t>(digitalCount_);
    return 256 + poses * (32 + kChannelCount * 4 + 64) + digitals * 64 + lines_.size() * 24;
  }

  void CreateTables() {
    const auto rows = static_cast<std::size_t>(poseCount_) + 1;
    result_.tablesReplaced = true;
    result_.poseData.assign(rows, {});
    result_.poseSpeed.assign(rows, 0);
    result_.servoFrames.reserve(rows - 1);
    result_.digitalFrames.reserve(static_cast<std::size_t>(digitalCount_));
    poseValues_.reserve(rows - 1);
  }

  bool MainPass() {
    for (std::size_t index = 0; index < lines_.size(); ++index) {
      const std::string_view line = lines_[index];
      switch (ClassifyLine(line, index)) {
        case LineKind::kPose:
          if (!ApplyPoseLine(line)) return Fail(index);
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

  bool ApplyPoseLine(std::string_view line) {
    const bool wellFormed = ForEachField(line, [&](std::string_view text) {
      const std::optional<PoseField> field = ReadPoseField(text);
      if (!field) return false;
      SetChannel(field->channel, PoseFieldValue(*field, home_[field->channel]));
      return true;
    });
    if (!wellFormed) return false;
    WriteServoRow();
    return true;
  }

  void SetChannel(int index, double value) {
    Channel& channel = channels_[index];
    channel.text.clear();
    AppendChannelValueText(channel.text, value);
    const bool exact =
        value < kExactWholeLimit && value > -kExactWholeLimit && value == std::trunc(value);
    channel.value = exact ? value : NumericTextValue(channel.text);
    if (inverted_[index] && channel.value != 0.0) {
      channel.output.clear();
      AppendChannelValueText(channel.output, kInversionBase - channel.value);
    } else {
      channel.output = channel.text;
    }
  }

  void WriteServoRow() {
    std::string& out = result_.resultText;
    out.append("{253,26,6,1,");
    AppendNumber(out, speedCode_);
    out.push_back(',');
    const auto row = static_cast<std::size_t>(pose_);
    ServoFrame& frame = result_.servoFrames.emplace_back();
    frame.speedCode = speedCode_;
    PoseValues& values = poseValues_.emplace_back();
    for (int index = 0; index < kChannelCount; ++index) {
      const Channel& channel = channels_[index];
      out.append(channel.output).push_back(',');
      frame.outputValues[index] = channel.output;
      result_.poseData[row][index] = channel.text;
      values[index] = channel.value;
    }
    out.append("254},\r\n");
    result_.poseSpeed[row] = speedCode_;
    ++pose_;
  }

  bool ApplyCommandLine(std::string_view line) {
    const std::optional<int16_t> code = ReadSpeedCode(line);
    if (!code || !ReadWaitTime(line)) return false;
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
    if (!wellFormed) return false;
    std::string& out = result_.resultText;
    out.append("{253,8,7,");
    for (int16_t state : digital_.states) {
      AppendNumber(out, state);
      out.push_back(',');
    }
    out.append("254},\r\n");
    result_.digitalFrames.push_back(digital_);
    return true;
  }

  /// Records the malformed-line failure at `index`; always false.
  bool Fail(std::size_t index) {
    ConversionFailure failure;
    failure.lineIndex = static_cast<int16_t>(index);
    failure.lineText = std::string(lines_[index]);
    failure.message = "不適切な文字列を検出";
    AppendNumber(failure.message, failure.lineIndex);
    failure.message.append("行目 \r\n").append(lines_[index]);
    result_.failure = std::move(failure);
    return false;
  }

  /// The conversion stopped at a malformed line: the data text is dropped, and only complete
  /// conversions carry frames and playback steps.
  ConversionResult Stopped() {
    result_.resultText.resize(dataStart_);
    result_.servoFrames.clear();
    result_.digitalFrames.clear();
    result_.playback.clear();
    return std::move(result_);
  }

  std::vector<std::string_view> lines_;
  bool wireless_;
  int16_t modeIndex_ = kWiredMode;
  std::array<double, kChannelCount> home_{};
  std::array<bool, kChannelCount> inverted_{};
  int16_t poseCount_ = 0;
  int16_t digitalCount_ = 0;
  std::size_t dataStart_ = 0;
  std::array<Channel, kChannelCount> channels_;
  DigitalFrame digital_;
  int16_t speedCode_ = kStartSpeedCode;
  int16_t pose_ = 0;
  std::vector<PoseValues> poseValues_;
  ConversionResult result_;
};

}  // namespace

ConversionResult ConvertMotion(std::string_view script, const RobotCalibration& calibration,
                               int16_t modeIndex) {
  return Converter(script, calibration, modeIndex).Run();
}

}  // namespace kanbelogen
