// The motion preview's speed on the offscreen platform, for a 32,767-line script (the longest a
// script may be). The timing data and the chart lines should take under 50 ms; drawing the chart
// into the preview window's picture, or writing it as SVG, under 300 ms whatever the script's
// values, so that the window opens and repaints without a noticeable pause. Each is run with the
// channels' homes at 110 and with no calibration (homes 0), where every pose that sets a channel
// to 0 breaks its line; of_300ms gives each drawing's time as a share of those 300 ms. The SVG's
// size should be bounded by the plot's pixels, not by the number of points: the counters give
// its bytes, and its bytes per pixel column of the plot, for a script of 4,096 lines and for the
// longest. BM_DrawZoomedChart repaints ten seconds of the longest, as the window does while it is
// zoomed in and scrolled.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"
#include "preview/preview_chart_export.h"
#include "preview/preview_chart_model.h"
#include "preview/preview_chart_painter.h"

namespace kanbelogen {
namespace {

constexpr int kLongestScript = 32767;

/// A script of lines lines: poses that move every channel, with timer waits and digital lines
/// in between. Every third pose sets its channels to 0 and more, so that without a calibration
/// (homes 0) some of them are 0.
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

/// Every channel's home at home; 0 gives no calibration at all.
RobotCalibration Homes(int home) {
  RobotCalibration calibration;
  if (home == 0) return calibration;
  for (auto& entry : calibration.home) entry = std::to_string(home);
  return calibration;
}

/// The conversion of the script of lines lines with every home at home, made once.
const ConversionResult& Conversion(int lines, int home) {
  static std::map<std::pair<int, int>, ConversionResult> results;
  auto [entry, added] = results.try_emplace({lines, home});
  if (added) {
    entry->second = ConvertMotion(LongScript(lines), Homes(home));
    // Either would measure nothing.
    if (entry->second.failure || entry->second.playback.empty()) std::abort();
  }
  return entry->second;
}

/// Runs draw once an iteration and reports the mean time of one drawing as a share of the
/// 300 ms it may take (1 is the whole of it).
template <typename Draw>
void MeasureAgainstTarget(benchmark::State& state, Draw draw) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) draw();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["of_300ms"] =
      elapsed.count() /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) / 0.3;
}

PreviewChartModel ChartModel(const benchmark::State& state) {
  return BuildPreviewChartModel(BuildMotionPreview(
      Conversion(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)))));
}

void BM_BuildPreviewAndChartLines(benchmark::State& state) {
  const ConversionResult& result = Conversion(kLongestScript, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const MotionPreview preview = BuildMotionPreview(result);
    benchmark::DoNotOptimize(BuildPreviewChartModel(preview));
  }
}
BENCHMARK(BM_BuildPreviewAndChartLines)
    ->ArgName("home")
    ->Arg(110)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_DrawChartPicture(benchmark::State& state) {
  const PreviewChartModel model = ChartModel(state);
  MeasureAgainstTarget(state, [&] { benchmark::DoNotOptimize(RenderPreviewImage(model, "long")); });
}
BENCHMARK(BM_DrawChartPicture)
    ->ArgNames({"home", "lines"})
    ->Args({110, kLongestScript})
    ->Args({0, kLongestScript})
    ->Unit(benchmark::kMillisecond);

// A repaint of the preview window zoomed in to ten seconds in the middle of the motion, as
// while scrolling: it draws only what those seconds hold.
void BM_DrawZoomedChart(benchmark::State& state) {
  const PreviewChartModel model = ChartModel(state);
  QImage image(QSize(820, 440), QImage::Format_ARGB32_Premultiplied);
  const double middle = model.totalSeconds / 2;
  const PreviewChartLayout layout(model, QRectF(image.rect()), true, false,
                                  ChartSpan{middle, middle + 10.0});
  ChannelVisibility visible;
  visible.set();
  MeasureAgainstTarget(state, [&] {
    QPainter painter(&image);
    PaintPreviewChart(painter, layout, model, "long", visible);
  });
}
BENCHMARK(BM_DrawZoomedChart)
    ->ArgNames({"home", "lines"})
    ->Args({110, kLongestScript})
    ->Args({0, kLongestScript})
    ->Unit(benchmark::kMillisecond);

void BM_WriteChartSvg(benchmark::State& state) {
  const PreviewChartModel model = ChartModel(state);
  qsizetype bytes = 0;
  MeasureAgainstTarget(state, [&] {
    const QByteArray svg = RenderPreviewSvg(model, "long");
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  });
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(kExportedChartSize)), true,
                                  true);
  state.counters["svg_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_column"] = static_cast<double>(bytes) / layout.plot().width();
}
BENCHMARK(BM_WriteChartSvg)
    ->ArgNames({"home", "lines"})
    ->ArgsProduct({{110, 0}, {4096, kLongestScript}})
    ->Unit(benchmark::kMillisecond);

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
