#pragma once

namespace kanbelogen {

/// True when the window program of this build writes timing charts as SVG (it needs Qt Svg,
/// which the Qt built here for Windows lacks); PNG charts it always writes.
bool CanWriteSvgCharts();

}  // namespace kanbelogen
