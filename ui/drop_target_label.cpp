#include "ui/drop_target_label.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <algorithm>

namespace kanbelogen {

DropTargetLabel::DropTargetLabel(QWidget* parent) : QLabel(parent) {
  setAcceptDrops(true);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
}

QStringList DropTargetLabel::LocalPaths(const QMimeData* mime) {
  QStringList paths;
  if (mime == nullptr || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.append(url.toLocalFile());
  }
  return paths;
}

void DropTargetLabel::dragEnterEvent(QDragEnterEvent* event) {
  if (LocalPaths(event->mimeData()).isEmpty()) return;
  event->acceptProposedAction();
}

void DropTargetLabel::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalPaths(event->mimeData()).isEmpty()) return;
  event->acceptProposedAction();
}

void DropTargetLabel::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalPaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  emit PathsDropped(paths);
}

void DropTargetLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = contentsRect();
  const QStringList lines = text().split(QLatin1Char('\n'));
  const int spacing = fontMetrics().lineSpacing();
  const int step = std::max(1, std::min(spacing, area.height() / static_cast<int>(lines.size())));
  const int blockHeight = step * static_cast<int>(lines.size());
  int top = area.top() + (area.height() - blockHeight) / 2;
  painter.setPen(palette().color(foregroundRole()));
  for (const QString& line : lines) {
    const QRect row(area.left(), top, area.width(), step);
    painter.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, line);
    top += step;
  }
}

}  // namespace kanbelogen
