#include "conversion/loop_code.h"

#include <charconv>
#include <cstddef>

#include "conversion/script_lines.h"
#include "conversion/step_sending.h"
#include "conversion/text_writer.h"
#include "conversion/wait_time.h"

namespace kanbelogen {
namespace {

/// The most characters one statement group takes: a header statement, a frame and a delay with
/// six-character numbers.
constexpr std::size_t kLongestGroup = 96;
constexpr std::size_t kLongestNumber = 6;

char* WriteNumber(char* at, int16_t number) {
  return std::to_chars(at, at + kLongestNumber, number).ptr;
}

/// The digit of the header array that goes before frame `number` of a series.
char HeaderDigit(int16_t number) {
  return static_cast<char>('0' + HeaderInSeries(number));
}

/// Writes the statement groups, each straight into the result text.
class PlaybackWriter {
 public:
  /// playback, when not null, gets every statement group written.
  PlaybackWriter(bool wireless, std::span<const int16_t> poseDelays, std::string& out,
                 std::vector<PlaybackStep>* playback, ResultTextSink* sink)
      : wireless_(wireless), poseDelays_(poseDelays), text_(out, sink), playback_(playback) {}

  /// Cuts the result text to what was written.
  void Finish() { text_.Finish(); }

  void Pose(int16_t lineIndex) {
    char* at = text_.Room(kLongestGroup);
    if (wireless_) {
      at = CopyText(at, "Serial.write(m");
      *at++ = HeaderDigit(pose_);
      at = CopyText(at, ",13);\r\n");
    }
    const int16_t delay = PoseDelay(pose_);
    at = WriteNumber(CopyText(at, "Serial.write(Datas["), pose_);
    at = WriteNumber(CopyText(at, "],26);\r\ndelay("), delay);
    text_.Written(CopyText(at, ");\r\n"));
    Keep({PlaybackStep::Kind::kPose, lineIndex, pose_, delay});
    ++pose_;
  }

  void Command(int16_t lineIndex, std::string_view line) {
    // The driver has stopped at any wait out of range before the block is written.
    const int16_t wait = GetWaitTime(line).value_or(0);
    if (wait == 0) return;
    char* at = WriteNumber(CopyText(text_.Room(kLongestGroup), "delay("), wait);
    text_.Written(CopyText(at, "); //タイマー\r\n"));
    Keep({PlaybackStep::Kind::kTimer, lineIndex, 0, wait});
  }

  void Digital(int16_t lineIndex) {
    char* at = text_.Room(kLongestGroup);
    if (wireless_) {
      at = CopyText(at, "Serial.write(DGm");
      *at++ = HeaderDigit(digital_);
      at = CopyText(at, ",13);\r\n");
    }
    at = WriteNumber(CopyText(at, "Serial.write(DGDatas["), digital_);
    text_.Written(CopyText(at, "],8);\r\ndelay(1);\r\n"));
    Keep({PlaybackStep::Kind::kDigital, lineIndex, digital_, 1});
    ++digital_;
  }

 private:
  void Keep(const PlaybackStep& step) {
    if (playback_ != nullptr) playback_->push_back(step);
  }

  int16_t PoseDelay(int16_t pose) const {
    const auto index = static_cast<std::size_t>(pose);
    return index < poseDelays_.size() ? poseDelays_[index] : int16_t{0};
  }

  bool wireless_;
  std::span<const int16_t> poseDelays_;
  TextWriter text_;
  std::vector<PlaybackStep>* playback_;
  int16_t pose_ = 0;
  int16_t digital_ = 0;
};

/// Appends the playback block, and gives playback (when not null) its statement groups; with a
/// sink, hands the text over in pieces.
void WriteLoopCode(std::span<const std::string_view> lines, ConversionMode mode,
                   std::span<const int16_t> poseDelays, std::string& resultText,
                   std::vector<PlaybackStep>* playback, ResultTextSink* sink) {
  resultText.append("\r\n\r\n");
  PlaybackWriter writer(mode == ConversionMode::kWireless, poseDelays, resultText, playback, sink);
  // Scripts hold at most 32767 lines, so every index fits the 16-bit line index.
  const std::size_t count = lines.size() < kLineLimit ? lines.size() : kLineLimit;
  for (std::size_t index = 0; index < count; ++index) {
    const LineKind kind = ClassifyLine(lines[index], index);
    if (kind == LineKind::kEnd) break;
    const auto lineIndex = static_cast<int16_t>(index);
    if (kind == LineKind::kPose) writer.Pose(lineIndex);
    if (kind == LineKind::kCommand) writer.Command(lineIndex, lines[index]);
    if (kind == LineKind::kDigital) writer.Digital(lineIndex);
  }
  writer.Finish();
}

}  // namespace

std::vector<PlaybackStep> MakeLoopCode(std::span<const std::string_view> lines, ConversionMode mode,
                                       std::span<const int16_t> poseDelays,
                                       std::string& resultText) {
  std::vector<PlaybackStep> playback;
  playback.reserve(lines.size());
  WriteLoopCode(lines, mode, poseDelays, resultText, &playback, nullptr);
  return playback;
}

void AppendLoopCode(std::span<const std::string_view> lines, ConversionMode mode,
                    std::span<const int16_t> poseDelays, std::string& resultText,
                    ResultTextSink* sink) {
  WriteLoopCode(lines, mode, poseDelays, resultText, nullptr, sink);
}

}  // namespace kanbelogen
