/*
 * Converts a played motion's steps into what a timing chart draws: channel lines, pose marks,
 * timer spans and digital step lines, with times in seconds. BuildPreviewChartModel first picks
 * the channels worth a line, then walks the steps again for each line and lane it builds. Points
 * are appended in step order and never sorted, so the steps must come in time order. The value
 * range is found last because it reads the finished series.
 */
#include "preview/preview_chart_model.h"

#include <algorithm>
#include <cstddef>

namespace kanbelogen {
namespace {

double Seconds(int64_t ms) {
  return static_cast<double>(ms) / 1000.0;
}

/// True when the channel's value changes from one pose to the next somewhere in the motion.
bool ChannelMoves(const MotionPreview& preview, int channel) {
  // Starting at 1 means that a motion with fewer than two poses never counts as moving.
  for (std::size_t pose = 1; pose < preview.poseValues.size(); ++pose) {
    if (preview.poseValues[pose][channel] != preview.poseValues[pose - 1][channel]) return true;
  }
  return false;
}

bool ChannelHasValue(const MotionPreview& preview, int channel) {
  return std::any_of(preview.poseValues.begin(), preview.poseValues.end(),
                     [channel](const auto& row) { return row[channel] != 0.0; });
}

void AddPoint(std::vector<ChartPoint>& line, double seconds, double value) {
  // Exact repeats are dropped, so a pose that starts just when the previous ramp ends adds no
  // second point there.
  if (!line.empty() && line.back().seconds == seconds && line.back().value == value) return;
  line.push_back({seconds, value});
}

ChannelSeries BuildSeries(const MotionPreview& preview, int channel, double totalSeconds) {
  ChannelSeries series{channel, {}};
  bool open = false;
  for (const PreviewStep& step : preview.steps) {
    const auto pose = static_cast<std::size_t>(step.number);
    if (step.kind != PlaybackStep::Kind::kPose || pose >= preview.poseValues.size()) continue;
    const double value = preview.poseValues[pose][channel];
    const double start = Seconds(step.startMs);
    // The line stops where the previous ramp ended; nothing is held up to this pose.
    if (value == 0.0) {
      open = false;
      continue;
    }
    if (!open) {
      series.segments.emplace_back();
      AddPoint(series.segments.back(), start, value);
      open = true;
    } else {
      std::vector<ChartPoint>& line = series.segments.back();
      // Repeats the old value at this pose's start; without it the ramp would begin at the
      // previous ramp's end. Going from 120 to 95 with a wait between, the line stays at 120 until
      // 0.762 s and only then falls.
      AddPoint(line, start, line.back().value);
    }
    AddPoint(series.segments.back(), Seconds(step.startMs + step.durationMs), value);
  }
  if (open) AddPoint(series.segments.back(), totalSeconds, series.segments.back().back().value);
  return series;
}

DigitalLane BuildLane(const MotionPreview& preview, int output, double totalSeconds) {
  DigitalLane lane{output, {{0.0, 0.0}}};
  double state = 0.0;
  for (const PreviewStep& step : preview.steps) {
    const auto digital = static_cast<std::size_t>(step.number);
    if (step.kind != PlaybackStep::Kind::kDigital || digital >= preview.digitalStates.size()) {
      continue;
    }
    const double next = preview.digitalStates[digital][output] != 0 ? 1.0 : 0.0;
    if (next == state) continue;
    // Two corners at one time, old state first, draw the vertical edge. For a change at 0 s the
    // first equals the lane's starting corner and is dropped.
    AddPoint(lane.corners, Seconds(step.startMs), state);
    AddPoint(lane.corners, Seconds(step.startMs), next);
    state = next;
  }
  AddPoint(lane.corners, totalSeconds, state);
  return lane;
}

void AddMarksAndWaits(const MotionPreview& preview, PreviewChartModel& model) {
  for (const PreviewStep& step : preview.steps) {
    if (step.kind == PlaybackStep::Kind::kPose) {
      model.poseMarks.push_back({Seconds(step.startMs), step.number});
    } else if (step.kind == PlaybackStep::Kind::kTimer && step.durationMs > 0) {
      model.timerWaits.push_back({Seconds(step.startMs), Seconds(step.startMs + step.durationMs)});
    }
  }
}

void FindValueRange(PreviewChartModel& model) {
  // The first point seeds both limits; otherwise the default 0 would stay the minimum of values
  // such as 80 to 85.
  bool first = true;
  for (const ChannelSeries& series : model.series) {
    for (const auto& segment : series.segments) {
      for (const ChartPoint& point : segment) {
        model.minValue = first ? point.value : std::min(model.minValue, point.value);
        model.maxValue = first ? point.value : std::max(model.maxValue, point.value);
        first = false;
      }
    }
  }
}

}  // namespace

PreviewChartModel BuildPreviewChartModel(const MotionPreview& preview) {
  PreviewChartModel model;
  if (preview.steps.empty()) return model;
  model.totalSeconds = Seconds(preview.totalMs);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (ChannelMoves(preview, channel)) {
      model.series.push_back(BuildSeries(preview, channel, model.totalSeconds));
    }
  }
  // A motion in which nothing moves (a single pose, say) still shows where it holds the servos.
  const bool nothingMoves = model.series.empty();
  // nothingMoves is fixed before the loop, so adding the first series does not end it.
  for (int channel = 0; channel < kChannelCount && nothingMoves; ++channel) {
    if (ChannelHasValue(preview, channel)) {
      model.series.push_back(BuildSeries(preview, channel, model.totalSeconds));
    }
  }
  AddMarksAndWaits(preview, model);
  if (!preview.digitalStates.empty()) {
    for (int output = 0; output < kDigitalOutputCount; ++output) {
      model.digitalLanes.push_back(BuildLane(preview, output, model.totalSeconds));
    }
  }
  FindValueRange(model);
  return model;
}

}  // namespace kanbelogen
