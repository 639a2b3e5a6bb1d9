#pragma once

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"

namespace kanbelogen {

/// The wave motion: channels 0 to 2 move, a 500 ms timer wait, output 0 switched on.
inline constexpr char kWaveScript[] =
    ";wave\r\nS20\r\n0+10,1-20\r\nW500\r\n0-15,2+40\r\nD0=1\r\nS1\r\n1-28\r\nE\r\n";

/// The calibration the wave motion is meant for: homes 110, 120, 100, then 90.
inline RobotCalibration WaveCalibration() {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const char* home = channel == 0 ? "110" : channel == 1 ? "120" : channel == 2 ? "100" : "90";
    calibration.home[static_cast<std::size_t>(channel)] = home;
    calibration.direction[static_cast<std::size_t>(channel)] = "+";
  }
  return calibration;
}

/// A preview step of the given kind and number, starting at startMs for durationMs.
inline PreviewStep Step(PlaybackStep::Kind kind, int number, int64_t startMs, int64_t durationMs) {
  PreviewStep step;
  step.kind = kind;
  step.number = static_cast<int16_t>(number);
  step.startMs = startMs;
  step.durationMs = durationMs;
  return step;
}

inline MotionPreview WavePreview() {
  return BuildMotionPreview(ConvertMotion(kWaveScript, WaveCalibration()));
}

/// True when some pixel of image lies within tolerance of color in every component.
inline bool HasColorNear(const QImage& image, const QColor& color, int tolerance = 24) {
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      if (std::abs(qRed(line[x]) - color.red()) <= tolerance &&
          std::abs(qGreen(line[x]) - color.green()) <= tolerance &&
          std::abs(qBlue(line[x]) - color.blue()) <= tolerance) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace kanbelogen
