/*
 * Reads a motion, converts it and builds one preview, from which both the charts and the printed
 * table come. Each stage returns early on failure, so the next one can rely on its result. The
 * input is kept after the conversion because its name can serve as the chart title and its list of
 * read files goes along with every chart write.
 */
#include "cli/timing_command.h"

#include <optional>
#include <string>
#include <string_view>

#include "cli/error_report.h"
#include "cli/motion_source.h"
#include "cli/timing_table.h"
#include "conversion/conversion.h"
#include "conversion/motion_preview.h"
#include "robot/output_file.h"

namespace kanbelogen {
namespace {

/// Draws and writes the charts asked for; a chart never overwrites what the command read.
bool WriteCharts(const TimingArguments& arguments, const MotionPreview& preview,
                 const MotionInput& input, const std::string& title, Terminal& terminal,
                 FileSystem& fileSystem, ChartExport& chartExport) {
  // Charts are drawn and written one at a time, and nothing here removes those written before a
  // failing one.
  for (const ChartRequest& chart : arguments.charts) {
    const ChartPicture picture = chartExport.DrawChart(preview, title, chart.format);
    if (!picture) {
      ReportError(terminal, chart.path, picture.failure().message);
      return false;
    }
    const auto written = WriteOutputFile(fileSystem, chart.path, *picture, input.readFiles);
    if (!written) {
      ReportError(terminal, chart.path, written.failure().message);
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
  const auto converted = ConvertMotionInput(*input, terminal);
  if (!converted) return kExitFailure;
  const ConversionResult& result = *converted;
  const MotionPreview preview = BuildMotionPreview(result);
  if (chartExport != nullptr) {
    const std::optional<std::string>& title = result.title;
    // An empty title counts as none, so the chart then carries the input's name.
    const std::string chartTitle = title && !title->empty() ? *title : input->name;
    if (!WriteCharts(arguments, preview, *input, chartTitle, terminal, fileSystem, *chartExport)) {
      return kExitFailure;
    }
  }
  terminal.standardOutput += TimingTable(preview);
  return kExitSuccess;
}

}  // namespace kanbelogen
