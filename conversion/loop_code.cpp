#include "conversion/loop_code.h"

#include <charconv>
#include <cstddef>
#include <cstring>

#include "conversion/script_lines.h"
#include "conversion/wait_time.h"

namespace kanbelogen {
namespace {

/// One statement group, built in a local buffer and appended to the text in one piece.
class Statements {
 public:
  Statements& Text(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
    return *this;
  }
  Statements& Char(char c) {
    *at_++ = c;
    return *this;
  }
  Statements& Number(int number) {
    at_ = std::to_chars(at_, buffer_ + sizeof buffer_, number).ptr;
    return *this;
  }
  void AppendTo(std::string& out) const {
    out.append(buffer_, static_cast<std::size_t>(at_ - buffer_));
  }

 private:
  // The longest group: a header statement, a frame and a delay with 6-character numbers.
  char buffer_[96];
  char* at_ = buffer_;
};

/// The header array that goes before frame `number` of a series: 0, then 1 for odd numbers and 2
/// for even ones.
char HeaderDigit(int16_t number) {
  if (number == 0) return '0';
  return number % 2 != 0 ? '1' : '2';
}

class PlaybackWriter {
 public:
  PlaybackWriter(bool wireless, std::span<const int16_t> poseDelays, std::string& out,
                 std::vector<PlaybackStep>& playback)
      : wireless_(wireless), poseDelays_(poseDelays), out_(out), playback_(playback) {}

  void Pose(int16_t lineIndex) {
    Statements group;
    if (wireless_) group.Text("Serial.write(m").Char(HeaderDigit(pose_)).Text(",13);\r\n");
    const int16_t delay = PoseDelay(pose_);
    group.Text("Serial.write(Datas[").Number(pose_).Text("],26);\r\ndelay(").Number(delay);
    group.Text(");\r\n").AppendTo(out_);
    playback_.push_back({PlaybackStep::Kind::kPose, lineIndex, pose_, delay});
    ++pose_;
  }

  void Command(int16_t lineIndex, std::string_view line) {
    // The driver has stopped at any wait out of range before the block is written.
    const int16_t wait = GetWaitTime(line).value_or(0);
    if (wait == 0) return;
    Statements().Text("delay(").Number(wait).Text("); //タイマー\r\n").AppendTo(out_);
    playback_.push_back({PlaybackStep::Kind::kTimer, lineIndex, 0, wait});
  }

  void Digital(int16_t lineIndex) {
    Statements group;
    if (wireless_) group.Text("Serial.write(DGm").Char(HeaderDigit(digital_)).Text(",13);\r\n");
    group.Text("Serial.write(DGDatas[").Number(digital_).Text("],8);\r\ndelay(1);\r\n");
    group.AppendTo(out_);
    playback_.push_back({PlaybackStep::Kind::kDigital, lineIndex, digital_, 1});
    ++digital_;
  }

 private:
  int16_t PoseDelay(int16_t pose) const {
    const auto index = static_cast<std::size_t>(pose);
    return index < poseDelays_.size() ? poseDelays_[index] : int16_t{0};
  }

  bool wireless_;
  std::span<const int16_t> poseDelays_;
  std::string& out_;
  std::vector<PlaybackStep>& playback_;
  int16_t pose_ = 0;
  int16_t digital_ = 0;
};

}  // namespace

std::vector<PlaybackStep> MakeLoopCode(std::span<const std::string_view> lines, ConversionMode mode,
                                       std::span<const int16_t> poseDelays,
                                       std::string& resultText) {
  std::vector<PlaybackStep> playback;
  playback.reserve(lines.size());
  PlaybackWriter writer(mode == ConversionMode::kWireless, poseDelays, resultText, playback);
  resultText.append("\r\n\r\n");
  // Scripts hold at most 32767 lines, so every index fits the 16-bit line index.
  const std::size_t count = lines.size() < kLineLimit ? lines.size() : kLineLimit;
  for (std::size_t index = 0; index < count; ++index) {
    const auto lineIndex = static_cast<int16_t>(index);
    switch (ClassifyLine(lines[index], index)) {
      case LineKind::kPose:
        writer.Pose(lineIndex);
        break;
      case LineKind::kCommand:
        writer.Command(lineIndex, lines[index]);
        break;
      case LineKind::kDigital:
        writer.Digital(lineIndex);
        break;
      case LineKind::kEnd:
        return playback;
      case LineKind::kTitle:
      case LineKind::kIgnored:
        break;
    }
  }
  return playback;
}

}  // namespace kanbelogen
