// The motion preview's speed on the offscreen platform. For a 32,767-line script (the longest a
// script may be) the timing data and the chart lines should take under 50 ms, and drawing the
// chart into the preview window's picture, or writing it as SVG, under 300 ms: the window opens
// and repaints without a noticeable pause.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"
#include "preview/preview_chart_export.h"
#include "preview/preview_chart_model.h"

namespace kanbelogen {
namespace {

/// A script of lines lines: poses that move every channel, with timer waits and digital lines
/// in between.
std::string LongScript(int lines) {
  std::string script = ";long\r\nS20\r\n";
  for (int line = 2; line < lines; ++line) {
    switch (line % 4) {
      case 0:
        script += "W" + std::to_string(line % 300) + "\r\n";
        break;
      case 1:
        script += "D" + std::to_string(line % 4) + "=" + std::to_string(line % 2) + "\r\n";
        break;
      default:
        for (int channel = 0; channel < kChannelCount; ++channel) {
          if (channel > 0) script += ",";
          script += std::to_string(channel) + (line % 3 == 0 ? "+" : "-") +
                    std::to_string((line + channel) % 40);
        }
        script += "\r\n";
    }
  }
  script.resize(script.size() - 2);  // no empty line after the last
  return script;
}

RobotCalibration Homes() {
  RobotCalibration calibration;
  for (auto& home : calibration.home) home = "110";
  return calibration;
}

const ConversionResult& LongConversion() {
  static const ConversionResult result =
      ConvertMotion(LongScript(32767), Homes(), ConversionMode::kWired);
  if (result.failure || result.playback.empty()) std::abort();  // it would measure nothing
  return result;
}

void BM_BuildPreviewAndChartLines(benchmark::State& state) {
  for (auto _ : state) {
    const MotionPreview preview = BuildMotionPreview(LongConversion());
    benchmark::DoNotOptimize(BuildPreviewChartModel(preview));
  }
}
BENCHMARK(BM_BuildPreviewAndChartLines)->Unit(benchmark::kMillisecond);

void BM_DrawChartPicture(benchmark::State& state) {
  const PreviewChartModel model = BuildPreviewChartModel(BuildMotionPreview(LongConversion()));
  for (auto _ : state) benchmark::DoNotOptimize(RenderPreviewImage(model, "long"));
}
BENCHMARK(BM_DrawChartPicture)->Unit(benchmark::kMillisecond);

void BM_WriteChartSvg(benchmark::State& state) {
  const PreviewChartModel model = BuildPreviewChartModel(BuildMotionPreview(LongConversion()));
  for (auto _ : state) benchmark::DoNotOptimize(RenderPreviewSvg(model, "long"));
}
BENCHMARK(BM_WriteChartSvg)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
