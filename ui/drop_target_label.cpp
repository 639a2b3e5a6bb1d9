/*
 * Takes drags and drops of local files and paints the label's prompt itself, line by line.
 * Entering, moving and dropping go through AcceptAsCopy, so they follow one rule, and LocalPaths
 * supplies both that test and the paths handed on. Keys and the screen reader's press action meet
 * in the ChooserAsked signal. The accessible interface is made by a factory that the first label
 * registers with Qt.
 */
#include "ui/drop_target_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "ui/focus_frame.h"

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
  // The source acts on the action reported back and may delete its files after a move.
  // acceptProposedAction would restore the source's own proposal, so copy is set and plain accept
  // is used.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

/// What screen readers are told of the drop target: a button, since it takes the focus and
/// Enter or Space there opens the folder chooser, whose press action does the same.
class DropTargetAccessible : public QAccessibleWidget {
 public:
  explicit DropTargetAccessible(DropTargetLabel* label)
      : QAccessibleWidget(label, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    const QString text = QAccessibleWidget::text(kind);
    if (kind != QAccessible::Name || !text.isEmpty()) return text;
    // Without a name of its own, the prompt it shows, on one line.
    return static_cast<const DropTargetLabel*>(widget())->text().simplified();
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  QString localizedActionDescription(const QString& action) const override {
    if (action == pressAction()) return QStringLiteral("フォルダを選んで開きます");
    return QAccessibleWidget::localizedActionDescription(action);
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == pressAction()) return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(action);
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      emit static_cast<DropTargetLabel*>(widget())->ChooserAsked();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// Qt asks its factories about objects of other classes too; nullptr lets it go on looking
// elsewhere.
QAccessibleInterface* DropTargetAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(DropTargetLabel::staticMetaObject.className())) return nullptr;
  auto* label = qobject_cast<DropTargetLabel*>(object);
  return label != nullptr ? new DropTargetAccessible(label) : nullptr;
}

}  // namespace

DropTargetLabel::DropTargetLabel(QWidget* parent) : QLabel(parent) {
  // A static is initialised once, so the factory is installed with the first label and not again
  // for later ones. The comma expression only supplies a value.
  static const bool accessibleAsButton =
      (QAccessible::installFactory(&DropTargetAccessibleFactory), true);
  (void)accessibleAsButton;
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
}

QStringList DropTargetLabel::LocalPaths(const QMimeData* mime) {
  QStringList paths;
  if (mime == nullptr || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls()) {
    // A file URL may lack a path; leaving out the empty string keeps PathsDropped to usable
    // entries.
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.append(url.toLocalFile());
  }
  return paths;
}

void DropTargetLabel::dragEnterEvent(QDragEnterEvent* event) {
  AcceptAsCopy(event);
}

// The offered actions can change during a drag, so it is judged again by the same rule as on
// entry.
void DropTargetLabel::dragMoveEvent(QDragMoveEvent* event) {
  AcceptAsCopy(event);
}

void DropTargetLabel::dropEvent(QDropEvent* event) {
  // A true result means LocalPaths found at least one path, which keeps the signal's list from
  // being empty.
  if (AcceptAsCopy(event)) emit PathsDropped(LocalPaths(event->mimeData()));
}

void DropTargetLabel::keyPressEvent(QKeyEvent* event) {
  const bool press =
      event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Without the repeat check a held key would ask for the chooser again and again; repeats go
      // to QLabel instead.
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
  // Split gives at least one line even for an empty text, so the division is sound. For three
  // lines in a height of 45 with a spacing of 17, the step is min(17, 15) = 15 and the block fills
  // the label; in a height of 60 it stays 17, and the block of 51 starts 4 below the top. The
  // lower bound of 1 keeps rows from collapsing in a very low label.
  const int step = std::max(1, std::min(spacing, area.height() / static_cast<int>(lines.size())));
  const int blockHeight = step * static_cast<int>(lines.size());
  int top = area.top() + (area.height() - blockHeight) / 2;
  painter.setPen(palette().color(foregroundRole()));
  for (const QString& line : lines) {
    const QRect row(area.left(), top, area.width(), step);
    // A row can be lower than the font's line, so without TextDontClip the characters could lose
    // their upper or lower edge.
    painter.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, line);
    top += step;
  }
  // Drawn last to lie over the text, and around the whole label rather than its contents area.
  if (hasFocus()) PaintFocusFrame(painter, rect(), palette());
}

}  // namespace kanbelogen
