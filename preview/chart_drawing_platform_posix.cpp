/*
 * Names Qt's offscreen platform; a build links either this definition or the Windows one.
 */
#include "preview/chart_drawing_platform.h"

namespace kanbelogen {

const char* ChartDrawingPlatform() {
  return "offscreen";
}

}  // namespace kanbelogen
