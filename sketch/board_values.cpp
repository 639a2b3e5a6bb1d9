/*
 * Walks the playback of a conversion, collects the values that the sketch's byte tables or delay()
 * cannot hold, and words them as a warning. FindBoardValueProblems goes from each playback step to
 * the frame it plays, so a bad value carries the line of that step. BoardValueWarning depends on
 * the order of that list, because it words only the first problem of each run that shares a line.
 */
#include "sketch/board_values.h"

#include <cmath>

#include "conversion/channel_value_text.h"

namespace kanbelogen {
namespace {

constexpr std::size_t kMostLines = 10;

// NaN and the infinities fail the range comparisons; 100.5 passes them but differs from its
// truncation, 100.
bool IsByte(double value) {
  return value >= 0 && value <= 255 && value == std::trunc(value);
}

std::string ProblemText(const BoardValueProblem& problem) {
  const std::string value = ChannelValueText(problem.value);
  const std::string line = std::to_string(problem.lineIndex) + "行目: ";
  switch (problem.kind) {
    case BoardValueProblem::Kind::kChannel:
      return line + "チャンネル " + std::to_string(problem.channel) + " の値 " + value +
             " は 0〜255 に収まりません。";
    case BoardValueProblem::Kind::kSpeedCode:
      return line + "速度コード " + value + " は 0〜255 に収まりません。";
    case BoardValueProblem::Kind::kOutput:
      return line + "デジタル出力 " + std::to_string(problem.channel) + " の値 " + value +
             " は 0〜255 に収まりません。";
    case BoardValueProblem::Kind::kNegativeWait:
      return line + "待ち時間 " + value +
             " ms は負の値です（Arduino の delay() では約49.7日待ちます）。";
  }
  return line;
}

}  // namespace

std::vector<BoardValueProblem> FindBoardValueProblems(const ConversionResult& result) {
  using Kind = BoardValueProblem::Kind;
  std::vector<BoardValueProblem> problems;
  for (const PlaybackStep& step : result.playback) {
    // The bound check keeps a step whose number has no frame from reading past the table; its
    // delay is still checked below.
    if (step.kind == PlaybackStep::Kind::kPose &&
        static_cast<std::size_t>(step.number) < result.servoFrames.size()) {
      const ServoFrame& frame = result.servoFrames[static_cast<std::size_t>(step.number)];
      // The speed code goes in before the channels, so the warning names it when both are bad.
      if (!IsByte(frame.speedCode)) {
        problems.push_back(
            {Kind::kSpeedCode, step.lineIndex, 0, static_cast<double>(frame.speedCode)});
      }
      const auto values = OutputValues(result, frame);
      for (int channel = 0; channel < kChannelCount; ++channel) {
        const double value = values[static_cast<std::size_t>(channel)];
        if (!IsByte(value)) problems.push_back({Kind::kChannel, step.lineIndex, channel, value});
      }
    }
    if (step.kind == PlaybackStep::Kind::kDigital &&
        static_cast<std::size_t>(step.number) < result.digitalFrames.size()) {
      const DigitalFrame& frame = result.digitalFrames[static_cast<std::size_t>(step.number)];
      for (int output = 0; output < kDigitalOutputCount; ++output) {
        const double state = frame.states[static_cast<std::size_t>(output)];
        if (!IsByte(state)) problems.push_back({Kind::kOutput, step.lineIndex, output, state});
      }
    }
    // Outside both branches, so the delay is checked whatever the step's kind.
    if (step.delay < 0) {
      problems.push_back({Kind::kNegativeWait, step.lineIndex, 0, static_cast<double>(step.delay)});
    }
  }
  return problems;
}

std::string BoardValueWarning(const ConversionResult& result) {
  std::string warning;
  std::size_t lines = 0;
  int16_t lastLine = -1;
  for (const BoardValueProblem& problem : FindBoardValueProblems(result)) {
    // Compares with the previous problem only, which is enough while the problems of one line
    // stand together.
    if (problem.lineIndex == lastLine) continue;
    lastLine = problem.lineIndex;
    // Counting goes on past the limit so the total is known: 13 lines give 10 texts and a
    // remainder of 3.
    if (++lines > kMostLines) continue;
    if (!warning.empty()) warning += "\r\n";
    warning += ProblemText(problem);
  }
  if (lines > kMostLines) {
    warning += "\r\nほかに " + std::to_string(lines - kMostLines) + " 行あります。";
  }
  return warning;
}

}  // namespace kanbelogen
