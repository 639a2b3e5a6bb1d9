/*
 * Extends the script's text box with a line index label and with tool tips on marked fields. Each
 * cursor move refreshes the label through ShowLineIndex. A tool tip request reaches viewportEvent,
 * which turns the mouse position into a text position, asks the highlighter's functions for a
 * message there and shows it; other events go on to TextBox.
 */
#include "ui/motion_box.h"

#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include "ui/motion_line_highlighter.h"
#include "ui/shown_text.h"

namespace kanbelogen {

QString LineIndexText(int lineIndex) {
  return QString::number(lineIndex) + QStringLiteral("行目");
}

MotionBox::MotionBox(QWidget* parent) : TextBox(parent) {
  highlighter_ = new MotionLineHighlighter(document());
  lineIndex_ = new QLabel(this);
  lineIndex_->setObjectName(QStringLiteral("lineIndexLabel"));
  lineIndex_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lineIndex_->setContentsMargins(4, 0, 4, 0);
  lineIndex_->setAccessibleName(QStringLiteral("カーソルの行"));
  lineIndex_->setAccessibleDescription(
      QStringLiteral("カーソルのある行の番号。変換のメッセージと同じく0から数えます"));
  addScrollBarWidget(lineIndex_, Qt::AlignRight);
  // Connected once the label exists, since ShowLineIndex uses it. The direct call that follows
  // fills the label before the cursor has moved for the first time.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MotionBox::ShowLineIndex);
  ShowLineIndex();
}

void MotionBox::ShowLineIndex() {
  lineIndex_->setText(LineIndexText(textCursor().blockNumber()));
  // Wide enough for the largest index a script may hold, so the scroll bar does not jump.
  lineIndex_->setMinimumWidth(lineIndex_->fontMetrics().horizontalAdvance(LineIndexText(32767)) +
                              8);
}

bool MotionBox::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return TextBox::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  // Gives the nearest text position even when the mouse is over empty space, so the geometry is
  // compared before the position is trusted.
  const QTextCursor cursor = cursorForPosition(help->pos());
  QTextCursor lineEnd = cursor;
  lineEnd.movePosition(QTextCursor::EndOfBlock);
  const QRect at = cursorRect(cursor);
  // Only the text itself: not the room right of a line's end, nor below the last line.
  const bool onText = help->pos().x() <= cursorRect(lineEnd).right() + 2 &&
                      help->pos().y() >= at.top() && help->pos().y() <= at.bottom();
  std::optional<std::string> message =
      onText ? RejectedFieldMessage(cursor.block(), cursor.positionInBlock()) : std::nullopt;
  // The warning is looked up second, so a message about a rejected field takes precedence.
  if (onText && !message) message = WarnedFieldMessage(cursor.block(), cursor.positionInBlock());
  if (!message) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  // As plain text: the quoted line may hold "<" and "&".
  QString shown = WithLongLinesCut(ToShownText(*message)).toHtmlEscaped();
  // Follows the escaping, which would otherwise turn these tags into visible text.
  shown.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  QToolTip::showText(help->globalPos(),
                     QStringLiteral("<p style='white-space:pre'>") + shown + QStringLiteral("</p>"),
                     viewport());
  return true;
}

}  // namespace kanbelogen
