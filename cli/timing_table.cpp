#include "cli/timing_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "arduino/terminal_text.h"
#include "cli/duration_text.h"

namespace kanbelogen {
namespace {

/// The columns after the kind: speed code, largest travel, delay, elapsed time.
constexpr std::size_t kNumberColumns = 4;

/// The headers and their narrowest widths in terminal columns: the table as it looks for the
/// values of ordinary motions.
constexpr std::string_view kLineHeader = "行";
constexpr std::size_t kLineWidth = 5;
constexpr std::string_view kKindHeader = "種類";
constexpr std::size_t kKindWidth = 8;
constexpr std::array<std::string_view, kNumberColumns> kHeaders{"速度", "移動量", "待ち(ms)",
                                                                "経過(ms)"};
constexpr std::array<std::size_t, kNumberColumns> kNarrowest{6, 8, 9, 10};

std::string Right(std::string_view text, std::size_t width) {
  const std::size_t used = TerminalWidth(text);
  return std::string(used >= width ? 0 : width - used, ' ') + std::string(text);
}

std::string Left(std::string_view text, std::size_t width) {
  const std::size_t used = TerminalWidth(text);
  return std::string(text) + std::string(used >= width ? 0 : width - used, ' ');
}

std::string_view KindLabel(PlaybackStep::Kind kind) {
  switch (kind) {
    case PlaybackStep::Kind::kPose:
      return "ポーズ";
    case PlaybackStep::Kind::kTimer:
      return "タイマー";
    case PlaybackStep::Kind::kDigital:
      return "デジタル";
  }
  return "";
}

/// One row's values as texts; a timer or digital step has no speed code or travel.
struct RowTexts {
  std::string line;
  std::string_view kind;
  std::array<std::string, kNumberColumns> numbers;
};

RowTexts TextsOf(const PreviewStep& step) {
  const bool pose = step.kind == PlaybackStep::Kind::kPose;
  return {
      std::to_string(step.lineIndex),
      KindLabel(step.kind),
      {pose ? std::to_string(step.speedCode) : "", pose ? std::to_string(step.largestTravel) : "",
       std::to_string(step.durationMs), std::to_string(step.startMs + step.durationMs)}};
}

/// The column widths: the narrowest, or one more than the widest value, so that a blank always
/// parts a value from the column before it.
struct Widths {
  std::size_t line = kLineWidth;
  std::array<std::size_t, kNumberColumns> numbers = kNarrowest;
};

Widths WidthsFor(const std::vector<RowTexts>& rows) {
  Widths widths;
  for (const RowTexts& row : rows) {
    widths.line = std::max(widths.line, row.line.size());
    for (std::size_t k = 0; k < kNumberColumns; ++k) {
      widths.numbers[k] = std::max(widths.numbers[k], row.numbers[k].size() + 1);
    }
  }
  return widths;
}

std::string Row(std::string_view line, std::string_view kind,
                const std::array<std::string_view, kNumberColumns>& numbers, const Widths& widths) {
  std::string row = Right(line, widths.line) + "  " + Left(kind, kKindWidth);
  for (std::size_t k = 0; k < kNumberColumns; ++k) row += Right(numbers[k], widths.numbers[k]);
  return row + "\n";
}

}  // namespace

std::string TimingTable(const MotionPreview& preview) {
  std::vector<RowTexts> rows;
  rows.reserve(preview.steps.size());
  for (const PreviewStep& step : preview.steps) rows.push_back(TextsOf(step));
  const Widths widths = WidthsFor(rows);
  std::string text = Row(kLineHeader, kKindHeader, kHeaders, widths);
  for (const RowTexts& row : rows) {
    text += Row(row.line, row.kind,
                {row.numbers[0], row.numbers[1], row.numbers[2], row.numbers[3]}, widths);
  }
  text +=
      "合計 " + std::to_string(preview.totalMs) + " ms (" + SecondsText(preview.totalMs) + " 秒)\n";
  return text;
}

}  // namespace kanbelogen
