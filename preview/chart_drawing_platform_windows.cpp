/*
 * Names Qt's native Windows platform; a build links either this definition or the POSIX one.
 */
#include "preview/chart_drawing_platform.h"

namespace kanbelogen {

const char* ChartDrawingPlatform() {
  return "windows";
}

}  // namespace kanbelogen
