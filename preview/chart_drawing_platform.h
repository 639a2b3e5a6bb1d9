#pragma once

namespace kanbelogen {

/// The Qt platform the command line draws its charts on, showing no window: the offscreen one on
/// Linux and macOS, which needs no display; on Windows the system's own, which draws text with
/// the system's fonts (the offscreen platform would look for fonts in a folder of Qt's).
const char* ChartDrawingPlatform();

}  // namespace kanbelogen
