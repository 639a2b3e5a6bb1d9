#pragma once

#include <optional>
#include <string>

#include "conversion/motion_preview.h"

namespace kanbelogen {

/// The picture formats the timing chart can be written in.
enum class ChartFormat { kSvg, kPng };

/// Writes a motion's timing chart to a file. The core knows no toolkit; the program that draws
/// charts hands the command line an implementation that draws with one.
class ChartExport {
 public:
  virtual ~ChartExport() = default;
  /// Draws preview as a chart titled title into the file at path. Returns a message on failure.
  virtual std::optional<std::string> WriteChart(const MotionPreview& preview,
                                                const std::string& title, const std::string& path,
                                                ChartFormat format) = 0;
};

}  // namespace kanbelogen
