#include "cli/timing_command.h"

#include <string_view>

#include "cli/duration_text.h"
#include "cli/error_report.h"
#include "cli/motion_source.h"
#include "cli/sketch_writer.h"
#include "conversion/conversion.h"
#include "conversion/motion_preview.h"

namespace kanbelogen {
namespace {

/// text right-aligned in width columns.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// The kind's label, padded to eight terminal columns (each Japanese character takes two).
std::string_view KindLabel(PlaybackStep::Kind kind) {
  switch (kind) {
    case PlaybackStep::Kind::kPose:
      return "ポーズ  ";
    case PlaybackStep::Kind::kTimer:
      return "タイマー";
    case PlaybackStep::Kind::kDigital:
      return "デジタル";
  }
  return "";
}

std::string StepRow(const PreviewStep& step) {
  const bool pose = step.kind == PlaybackStep::Kind::kPose;
  std::string row = Right(std::to_string(step.lineIndex), 5) + "  ";
  row += KindLabel(step.kind);
  row += Right(pose ? std::to_string(step.speedCode) : "", 6);
  row += Right(pose ? std::to_string(step.largestTravel) : "", 8);
  row += Right(std::to_string(step.durationMs), 9);
  row += Right(std::to_string(step.startMs + step.durationMs), 10);
  return row + "\n";
}

std::string TimingTable(const MotionPreview& preview) {
  std::string text = "   行  種類      速度  移動量 待ち(ms)  経過(ms)\n";
  for (const PreviewStep& step : preview.steps) text += StepRow(step);
  text +=
      "合計 " + std::to_string(preview.totalMs) + " ms (" + SecondsText(preview.totalMs) + " 秒)\n";
  return text;
}

bool WriteCharts(const TimingArguments& arguments, const MotionPreview& preview,
                 const std::string& title, Terminal& terminal, ChartExport& chartExport) {
  for (const ChartRequest& chart : arguments.charts) {
    if (auto error = chartExport.WriteChart(preview, title, chart.path, chart.format)) {
      ReportError(terminal, chart.path, *error);
      return false;
    }
  }
  return true;
}

}  // namespace

int RunTiming(const TimingArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
              ChartExport* chartExport) {
  const auto input = ReadMotionInput(arguments.file, arguments.calibration, terminal, fileSystem);
  if (!input) return kExitFailure;
  const ConversionResult result =
      ConvertMotion(input->script, input->calibration, ConversionMode::kWired);
  if (result.failure) {
    ReportError(terminal, input->name, result.failure->message);
    return kExitFailure;
  }
  const MotionPreview preview = BuildMotionPreview(result);
  if (chartExport != nullptr) {
    const auto title = ScriptTitle(input->script);
    const std::string chartTitle = title && !title->empty() ? std::string(*title) : input->name;
    if (!WriteCharts(arguments, preview, chartTitle, terminal, *chartExport)) return kExitFailure;
  }
  terminal.standardOutput += TimingTable(preview);
  return kExitSuccess;
}

}  // namespace kanbelogen
