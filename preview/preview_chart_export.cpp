/*
 * Turns a motion preview into the bytes of an SVG or PNG chart, or into a failure with a message.
 * DrawChart keeps an OffscreenSession alive while it builds the chart model and renders it, so
 * that an application exists for the whole drawing. A PNG is painted by PaintExportedChart on a
 * white image and then encoded. An empty byte array from either way means that drawing failed, and
 * DrawChart reports it as kNotDrawn.
 */
#include "preview/preview_chart_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <memory>

#include "preview/chart_drawing_platform.h"
#include "preview/preview_chart_painter.h"

namespace kanbelogen {
namespace {

/// Starts a Qt application on the platform that draws without showing a window
/// (ChartDrawingPlatform) when the program has none, so that the command line draws without a
/// display. Returns nothing when one is running already.
std::unique_ptr<QGuiApplication> StartOffscreenApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  static char program[] = "kanbelogen";
  static char platformOption[] = "-platform";
  static char* platform = const_cast<char*>(ChartDrawingPlatform());
  // Qt refers to argc and argv for as long as the application lives and removes the options it
  // recognises, so both are static and are filled again at every start.
  static int argc = 0;
  static char* argv[4] = {};
  argc = 3;
  argv[0] = program;
  // This option takes precedence over QT_QPA_PLATFORM in the environment.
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
    // Installed before the application starts, so that messages from its start-up are dropped too.
    previous_ = qInstallMessageHandler(QuietMessages);
    application_ = StartOffscreenApplication();
  }
  ~OffscreenSession() {
    // A session that started no application changed no handler, so it has none to put back.
    if (!application_) return;
    // The application ends first, while its closing messages are still dropped.
    application_.reset();
    qInstallMessageHandler(previous_);
  }
  OffscreenSession(const OffscreenSession&) = delete;
  OffscreenSession& operator=(const OffscreenSession&) = delete;

 private:
  std::unique_ptr<QGuiApplication> application_;
  QtMessageHandler previous_ = nullptr;
};

ChannelVisibility AllChannels() {
  ChannelVisibility visible;
  visible.set();
  return visible;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

}  // namespace

void PaintExportedChart(QPainter& painter, const PreviewChartModel& model, const QString& title,
                        QSize size) {
  const PreviewChartLayout layout(model, QRectF(QPointF(0, 0), QSizeF(size)), !title.isEmpty(),
                                  true);
  PaintPreviewChart(painter, layout, model, title, AllChannels());
}

QImage RenderPreviewImage(const PreviewChartModel& model, const QString& title, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the background has to be filled before painting.
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintExportedChart(painter, model, title, size);
  painter.end();
  return image;
}

ChartPicture PreviewChartExport::DrawChart(const MotionPreview& preview, const std::string& title,
                                           ChartFormat format) {
  // Checked first, so that an unavailable format starts no application.
  if (const QString problem = UnwritableChartFormat(format); !problem.isEmpty()) {
    return Failure<ChartProblem>{ChartProblem::kFormatUnavailable, problem.toStdString()};
  }
  const OffscreenSession session;
  // The session leaves a running application alone, even a plain QCoreApplication, which cannot
  // paint, so the kind is checked here.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return Failure<ChartProblem>{ChartProblem::kNoScreen,
                                 "図を描けません（画面描画の準備ができません）。"};
  }
  const PreviewChartModel model = BuildPreviewChartModel(preview);
  const QString chartTitle = QString::fromStdString(title);
  const QByteArray bytes = format == ChartFormat::kSvg
                               ? RenderPreviewSvg(model, chartTitle)
                               : PngBytes(RenderPreviewImage(model, chartTitle));
  if (bytes.isEmpty()) return Failure<ChartProblem>{ChartProblem::kNotDrawn, "図を描けません。"};
  return bytes.toStdString();
}

}  // namespace kanbelogen
