#include "preview/preview_chart_export.h"

namespace kanbelogen {

// Built without Qt Svg: no SVG document, which the command line's help does not offer then.
QByteArray RenderPreviewSvg(const PreviewChartModel&, const QString&, QSize) {
  return {};
}

QString UnwritableChartFormat(ChartFormat format) {
  if (format != ChartFormat::kSvg) return {};
  return QStringLiteral("この版は SVG のグラフを書き出せません。--png を使ってください。");
}

}  // namespace kanbelogen
