#include "preview/preview_chart_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <memory>

#include "preview/preview_chart_painter.h"
#include "preview/svg_text.h"

namespace kanbelogen {
namespace {

/// Starts a Qt application on the offscreen platform when the program has none, so that the
/// command line draws without a display. Returns nothing when one is running already.
std::unique_ptr<QGuiApplication> StartOffscreenApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  static char program[] = "kanbelogen";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static int argc = 0;
  static char* argv[4] = {};
  argc = 3;
  argv[0] = program;
  argv[1] = platformOption;
  argv[2] = platform;
  argv[3] = nullptr;
  return std::make_unique<QGuiApplication>(argc, argv);
}

/// Keeps the toolkit's own diagnostics (run-time folders, fonts) off the terminal while the
/// command line draws.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

/// The offscreen application the command line draws with, started and ended around one drawing.
class OffscreenSession {
 public:
  OffscreenSession() {
    if (QCoreApplication::instance() != nullptr) return;
    previous_ = qInstallMessageHandler(QuietMessages);
    application_ = StartOffscreenApplication();
  }
  ~OffscreenSession() {
    if (!application_) return;
    application_.reset();
    qInstallMessageHandler(previous_);
  }
  OffscreenSession(const OffscreenSession&) = delete;
  OffscreenSession& operator=(const OffscreenSession&) = delete;

 private:
  std::unique_ptr<QGuiApplication> application_;
  QtMessageHandler previous_ = nullptr;
};

/// QSvgGenerator gives the picture's size in millimetres, which viewers turn into different
/// pixel sizes; the chart is drawn in pixels, so its document says so.
QByteArray WithPixelSize(QByteArray svg, QSize size) {
  static const QRegularExpression kSize(QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")"));
  QString text = QString::fromUtf8(svg);
  text.replace(
      kSize, QStringLiteral(R"(<svg width="%1" height="%2")").arg(size.width()).arg(size.height()));
  return text.toUtf8();
}

ChannelVisibility AllChannels() {
  ChannelVisibility visible;
  visible.set();
  return visible;
}

void Paint(QPainter& painter, const PreviewChartModel& model, const QString& title, QSize size) {
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(size)), !title.isEmpty(),
                                  true);
  PaintPreviewChart(painter, layout, model, title, AllChannels());
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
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
  Paint(painter, model, shown, size);
  painter.end();
  return WithPixelSize(bytes, size);
}

QImage RenderPreviewImage(const PreviewChartModel& model, const QString& title, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  Paint(painter, model, title, size);
  painter.end();
  return image;
}

ChartPicture PreviewChartExport::DrawChart(const MotionPreview& preview, const std::string& title,
                                           ChartFormat format) {
  const OffscreenSession session;
  ChartPicture picture;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    picture.failure = "図を描けません（画面描画の準備ができません）。";
    return picture;
  }
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  const QString chartTitle = QString::fromStdString(title);
  const QByteArray bytes = format == ChartFormat::kSvg
                               ? RenderPreviewSvg(model, chartTitle)
                               : PngBytes(RenderPreviewImage(model, chartTitle));
  if (bytes.isEmpty()) {
    picture.failure = "図を描けません。";
    return picture;
  }
  picture.bytes = bytes.toStdString();
  return picture;
}

}  // namespace kanbelogen
