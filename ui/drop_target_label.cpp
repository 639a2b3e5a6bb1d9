#include "ui/drop_target_label.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>
#include <algorithm>

namespace kanbelogen {

namespace {

/// Takes a drag that carries local paths, as a copy whatever the source proposes; one that
/// cannot be copied, or carries no local path, is refused.
bool AcceptAsCopy(QDropEvent* event) {
  if (!event->possibleActions().testFlag(Qt::CopyAction) ||
      DropTargetLabel::LocalPaths(event->mimeData()).isEmpty()) {
    event->ignore();
    return false;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

}  // namespace

DropTargetLabel::DropTargetLabel(QWidget* parent) : QLabel(parent) {
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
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
  AcceptAsCopy(event);
}

void DropTargetLabel::dragMoveEvent(QDragMoveEvent* event) {
  AcceptAsCopy(event);
}

void DropTargetLabel::dropEvent(QDropEvent* event) {
  if (AcceptAsCopy(event)) emit PathsDropped(LocalPaths(event->mimeData()));
}

void DropTargetLabel::keyPressEvent(QKeyEvent* event) {
  const bool press =
      event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (press && !event->isAutoRepeat()) {
        emit ChooserAsked();
        return;
      }
      break;
    default:
      break;
  }
  QLabel::keyPressEvent(event);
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
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = area.adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace kanbelogen
