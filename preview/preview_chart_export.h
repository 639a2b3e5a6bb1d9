#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <optional>
#include <string>

#include "conversion/chart_export.h"
#include "preview/preview_chart_model.h"

namespace kanbelogen {

/// The size the exported chart is drawn at, in pixels (SVG user units).
inline constexpr QSize kExportedChartSize{1100, 640};

/// The chart of model under title, with a legend, as an SVG document: well-formed XML whatever
/// title holds (SvgSafeText); empty in a build without Qt Svg (KANBELOGEN_CHART_SVG off). Needs
/// a QGuiApplication.
QByteArray RenderPreviewSvg(const PreviewChartModel& model, const QString& title,
                            QSize size = kExportedChartSize);

/// The same chart as RenderPreviewSvg, as a picture. Needs a QGuiApplication.
QImage RenderPreviewImage(const PreviewChartModel& model, const QString& title,
                          QSize size = kExportedChartSize);

/// Why this build cannot write charts in format ("この版は SVG のグラフを書き出せません。…" in a
/// build without Qt Svg), or empty when it can.
QString UnwritableChartFormat(ChartFormat format);

/// Draws the exported chart of model under title, with a legend, on painter over size.
void PaintExportedChart(QPainter& painter, const PreviewChartModel& model, const QString& title,
                        QSize size);

/// Draws timing charts with Qt's painter, without a display: when the program runs no Qt
/// application yet, it starts one on the offscreen platform for the time of the drawing.
class PreviewChartExport : public ChartExport {
 public:
  /// The chart's SVG or PNG bytes, or "図を描けません。" (with the reason when the offscreen
  /// platform cannot start), or UnwritableChartFormat's message.
  ChartPicture DrawChart(const MotionPreview& preview, const std::string& title,
                         ChartFormat format) override;
};

}  // namespace kanbelogen
