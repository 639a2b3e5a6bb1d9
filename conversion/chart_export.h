#pragma once

#include <string>

#include "conversion/motion_preview.h"
#include "result/result.h"

namespace kanbelogen {

/// The picture formats the timing chart can be written in.
enum class ChartFormat { kSvg, kPng };

/// Why a chart could not be drawn.
enum class ChartProblem {
  kFormatUnavailable,  ///< this build draws no chart in the format asked for
  kNoScreen,           ///< nothing to draw on could be set up
  kNotDrawn,           ///< the drawing gave no picture
};

/// A drawn chart: the bytes of its file, or why it could not be drawn, with a message for the
/// user.
using ChartPicture = Result<std::string, ChartProblem>;

/// Draws a motion's timing chart. The core knows no toolkit; the program that draws charts hands
/// the command line an implementation that draws with one. Writing the picture's file is the
/// command line's, through the one function that writes every file the program produces.
class ChartExport {
 public:
  virtual ~ChartExport() = default;
  /// Draws preview as a chart titled title (a script's text: any characters) in format.
  virtual ChartPicture DrawChart(const MotionPreview& preview, const std::string& title,
                                 ChartFormat format) = 0;
};

}  // namespace kanbelogen
