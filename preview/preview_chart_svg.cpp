#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "preview/preview_chart_export.h"
#include "preview/svg_text.h"

namespace kanbelogen {
namespace {

/// QSvgGenerator gives the picture's size in millimetres, which viewers turn into different
/// pixel sizes; the chart is drawn in pixels, so its document says so.
QByteArray WithPixelSize(QByteArray svg, QSize size) {
  static const QRegularExpression kSize(QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")"));
  QString text = QString::fromUtf8(svg);
  text.replace(
      kSize, QStringLiteral(R"(<svg width="%1" height="%2")").arg(size.width()).arg(size.height()));
  return text.toUtf8();
}

}  // namespace

QByteArray RenderPreviewSvg(const PreviewChartModel& model, const QString& title, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  // The title is a script's text. The generator writes its title element unescaped, and the
  // drawn text escaped but with every character kept: both get only what XML may hold.
  const QString shown = SvgSafeText(title);
  generator.setTitle(
      EscapedForXml(shown.isEmpty() ? QStringLiteral("モーションのプレビュー") : shown));
  generator.setDescription(QStringLiteral("Kanbelogen"));
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  PaintExportedChart(painter, model, shown, size);
  painter.end();
  return WithPixelSize(bytes, size);
}

QString UnwritableChartFormat(ChartFormat) {
  return {};
}

}  // namespace kanbelogen
