#pragma once

#include <vector>

#include "conversion/motion_preview.h"

namespace kanbelogen {

/// One point of a chart line: time in seconds from the first frame, and a value.
struct ChartPoint {
  double seconds = 0.0;
  double value = 0.0;
};

/// The line of one servo channel. A channel moves towards a pose's value while the pose's
/// delay runs and holds it until the next pose; while its value is 0 (not set) it has no line,
/// so the line may fall into several segments.
struct ChannelSeries {
  int channel = 0;
  std::vector<std::vector<ChartPoint>> segments;
};

/// A time span in seconds, [start, end].
struct ChartSpan {
  double startSeconds = 0.0;
  double endSeconds = 0.0;
};

/// Where a pose's frame is sent.
struct PoseMark {
  double seconds = 0.0;
  int poseNumber = 0;
};

/// The step line of one digital output: its state (0 or 1) over time, as corner points.
struct DigitalLane {
  int output = 0;
  std::vector<ChartPoint> corners;
};

/// Everything the timing chart draws, in chart units, independent of any toolkit.
struct PreviewChartModel {
  std::vector<ChannelSeries> series;  ///< one per channel that moves, by channel number
  std::vector<PoseMark> poseMarks;    ///< one per played pose, in time order
  std::vector<ChartSpan> timerWaits;  ///< one per timer wait longer than 0 ms
  std::vector<DigitalLane>
      digitalLanes;  ///< outputs 0 to 3; empty for a motion without digital lines
  double totalSeconds = 0.0;
  double minValue = 0.0;  ///< smallest and largest value any series reaches (both 0 without
  double maxValue = 0.0;  ///< series)
};

/// Turns a motion's timing into chart lines. A channel moves when its value changes from one
/// pose to the next (a channel first set at a later pose moves from 0); a channel that holds one
/// value throughout gets no line, unless no channel moves at all: then every channel with a
/// value other than 0 gets one. An empty preview gives an empty model.
PreviewChartModel BuildPreviewChartModel(const MotionPreview& preview);

}  // namespace kanbelogen
