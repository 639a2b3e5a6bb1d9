/*
 * Answers yes for builds whose window program writes SVG charts.
 */
#include "cli/chart_formats.h"

namespace kanbelogen {

bool CanWriteSvgCharts() {
  return true;
}

}  // namespace kanbelogen
