#include "conversion/conversion.h"

#include <charconv>
#include <cstddef>

#include "conversion/channel_value_text.h"
#include "conversion/digital_field.h"
#include "conversion/loop_code.h"
#include "conversion/memory_advice.h"
#include "conversion/move_delay.h"
#include "conversion/numeric_text.h"
#include "conversion/pose_field.h"
#include "conversion/script_lines.h"
#include "conversion/speed_code.h"
#include "conversion/wait_time.h"

namespace kanbelogen {
namespace {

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

/// Reserves room for `count` elements; fresh room is advised for huge pages before it is filled.
template <typename Container>
void ReserveLarge(Container& container, std::size_t count) {
  if (count <= container.capacity()) return;
  container.reserve(count);
  AdviseLargeTable(container.data(), container.capacity() * sizeof(container[0]));
}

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

/// One channel's current value as texts: its pose table text and the text its Datas rows show
/// (the value itself, or 221 minus it for an inverted channel). The numbers these texts spell are
/// kept beside them, in the converter's values_ and outputs_.
struct Channel {
  std::string text = "0";
  std::string inverted;
  const std::string* shown = &text;
};

class Converter {
 public:
  Converter(std::string_view script, const RobotCalibration& calibration, int16_t modeIndex,
            ConversionResult& result)
      : lines_(SplitScriptLines(script, kLineLimit + 1)),
        modeIndex_(modeIndex),
        wireless_(modeIndex == kWirelessMode),
        result_(result) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      home_[channel] = HomeValue(calibration.home[channel]);
      inverted_[channel] = IsInverted(calibration.direction[channel]);
    }
    result_.resultText.clear();
    result_.tablesReplaced = false;
    result_.playback.clear();
    result_.failure.reset();
  }

  void Run() {
    if (!CountLines() || (poseCount_ < 1 && digitalCount_ < 1)) return KeepNoTables();
    std::string& out = result_.resultText;
    if (wireless_) out.append("\r\n").append(kWirelessHeader);
    if (poseCount_ < 1) return KeepNoTables();
    if (lines_.front().starts_with(';')) {
      out.append("\r\n//").append(lines_.front().substr(1)).append("\r\n");
    }
    ReserveLarge(out, out.size() + EstimatedTableSize());
    dataStart_ = out.size();
    out.append("\r\n//制御用 データコード\r\nbyte Datas[");
    AppendNumber(out, poseCount_);
    out.append("][27] = {\r\n");
    CreateTables();
    const bool converted = MainPass();
    EmptyUnwrittenRows();
    if (!converted) return Stop();
    out.append("} ;\r\n//制御用 データコード(デジタルアウト用)\r\nbyte DGDatas[");
    AppendNumber(out, digitalCount_);
    out.append("][9] = {\r\n");
    if (!DigitalPass()) return Stop();
    out.append("} ;");
    AppendPlaybackBlock(lines_, modeIndex_, poseDelays_, out, result_.playback);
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

  std::size_t EstimatedTableSize() const {
    const auto poses = static_cast<std::size_t>(poseCount_);
    const auto digitals = static_cast<std::size_t>(digitalCount_);
    return 256 + poses * (32 + kChannelCount * 4 + 64) + digitals * 64 + lines_.size() * 24;
  }

  /// A conversion that stopped before its tables: none are handed over.
  void KeepNoTables() {
    result_.poseData.clear();
    result_.poseSpeed.clear();
    result_.servoFrames.clear();
    result_.digitalFrames.clear();
  }

  /// Sizes the tables for this script. Rows left from an earlier conversion are written over, so
  /// converting again into the same result allocates nothing.
  void CreateTables() {
    const auto poses = static_cast<std::size_t>(poseCount_);
    result_.tablesReplaced = true;
    ReserveLarge(result_.poseData, poses + 1);
    ReserveLarge(result_.servoFrames, poses);
    // Rows beyond those kept are made as they are written, while their memory is at hand.
    if (result_.poseData.size() > poses + 1) result_.poseData.resize(poses + 1);
    if (result_.servoFrames.size() > poses) result_.servoFrames.resize(poses);
    result_.poseSpeed.assign(poses + 1, 0);
    result_.digitalFrames.resize(static_cast<std::size_t>(digitalCount_));
    result_.playback.reserve(lines_.size());
    poseDelays_.reserve(poses);
  }

  /// Rows the main pass did not reach (row N, and after a malformed line the rest) hold empty
  /// texts.
  void EmptyUnwrittenRows() {
    for (std::size_t row = static_cast<std::size_t>(pose_); row < result_.poseData.size(); ++row) {
      result_.poseData[row] = PoseRow{};
    }
    result_.poseData.resize(static_cast<std::size_t>(poseCount_) + 1);
  }

  /// Element `index` of `rows`, made when the rows end before it.
  template <typename Row>
  static Row& RowAt(std::vector<Row>& rows, std::size_t index) {
    return index < rows.size() ? rows[index] : rows.emplace_back();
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
    const bool wellFormed = ReadPoseFields(line, [&](const PoseField& field) {
      SetChannel(field.channel, PoseFieldValue(field, home_[field.channel]));
    });
    if (!wellFormed) return false;
    WriteServoRow();
    return true;
  }

  void SetChannel(int index, double value) {
    Channel& channel = channels_[index];
    channel.text.clear();
    values_[index] = AppendChannelValueText(channel.text, value);
    channel.shown = &channel.text;
    outputs_[index] = values_[index];
    if (inverted_[index] && values_[index] != 0.0) {
      channel.inverted.clear();
      outputs_[index] = AppendChannelValueText(channel.inverted, kInversionBase - values_[index]);
      channel.shown = &channel.inverted;
    }
  }

  void WriteServoRow() {
    std::string& out = result_.resultText;
    out.append("{253,26,6,1,");
    AppendNumber(out, speedCode_);
    out.push_back(',');
    const auto row = static_cast<std::size_t>(pose_);
    ServoFrame& frame = RowAt(result_.servoFrames, row);
    PoseRow& poseRow = RowAt(result_.poseData, row);
    frame.speedCode = speedCode_;
    frame.outputValues = outputs_;
    poseRow.filled = true;
    poseRow.values = values_;
    for (const Channel& channel : channels_) out.append(*channel.shown).push_back(',');
    out.append("254},\r\n");
    result_.poseSpeed[row] = speedCode_;
    poseDelays_.push_back(pose_ == 0 ? DelayForTravel(kFirstPoseTravel, speedCode_)
                                     : MoveDelay(lastValues_, values_, speedCode_));
    lastValues_ = values_;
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
    result_.digitalFrames[static_cast<std::size_t>(digitalRow_++)] = digital_;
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
  void Stop() {
    result_.resultText.resize(dataStart_);
    result_.servoFrames.clear();
    result_.digitalFrames.clear();
    result_.playback.clear();
  }

  std::vector<std::string_view> lines_;
  int16_t modeIndex_;
  bool wireless_;
  ConversionResult& result_;
  std::array<double, kChannelCount> home_{};
  std::array<bool, kChannelCount> inverted_{};
  int16_t poseCount_ = 0;
  int16_t digitalCount_ = 0;
  std::size_t dataStart_ = 0;
  std::array<Channel, kChannelCount> channels_;
  PoseValues values_{};
  PoseValues outputs_{};
  PoseValues lastValues_{};
  DigitalFrame digital_;
  int16_t digitalRow_ = 0;
  int16_t speedCode_ = kStartSpeedCode;
  int16_t pose_ = 0;
  std::vector<int16_t> poseDelays_;
};

}  // namespace

std::string PoseEntryText(const PoseRow& row, int channel) {
  if (!row.filled || channel < 0 || channel >= kChannelCount) return std::string();
  return ChannelValueText(row.values[static_cast<std::size_t>(channel)]);
}

ConversionResult ConvertMotion(std::string_view script, const RobotCalibration& calibration,
                               int16_t modeIndex) {
  ConversionResult result;
  ConvertMotionInto(script, calibration, modeIndex, result);
  return result;
}

void ConvertMotionInto(std::string_view script, const RobotCalibration& calibration,
                       int16_t modeIndex, ConversionResult& result) {
  Converter(script, calibration, modeIndex, result).Run();
}

}  // namespace kanbelogen
