#include "ui/text_box.h"

#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/focus_frame.h"

namespace kanbelogen {
namespace {

/// A document's text as the system holds it: lines, which the document separates with U+2029,
/// separated by CR LF.
std::string WithCrLfBetweenLines(QString text) {
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace

std::string TextBox::SelectedText() const {
  // selectedText() keeps non-breaking spaces, as the raw text does.
  return WithCrLfBetweenLines(textCursor().selectedText());
}

QMimeData* TextBox::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(SelectedText()));
  return mime;
}

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
  SetUpTextBox(*this);
  // A frame as wide as the focus frame, which the box draws itself: the style's is one pixel
  // wide, and it would not change with the focus.
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(kFocusFrameWidth);
}

bool TextBox::event(QEvent* event) {
  // The box's own paint event draws its frame (the viewport's is paintEvent).
  const bool handled = QPlainTextEdit::event(event);
  if (event->type() != QEvent::Paint) return handled;
  QPainter painter(this);
  if (hasFocus()) {
    PaintFocusFrame(painter, rect(), palette());
    return handled;
  }
  // As the style frames a text box: a line a little darker than the window, then the base.
  painter.setPen(palette().color(QPalette::Window).darker(140));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Base));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
  return handled;
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  update();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  update();
}

void SetUpTextBox(QPlainTextEdit& box) {
  box.setLineWrapMode(QPlainTextEdit::NoWrap);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // No length limit: a document has none unless one is set, and setting one, even 0, would turn
  // off undo and redo.
  box.setTabChangesFocus(true);
  box.setAcceptDrops(false);
  box.viewport()->setAcceptDrops(false);
}

std::string ReadTextBox(const QPlainTextEdit& box) {
  // The raw text keeps non-breaking spaces that toPlainText() would turn into plain spaces;
  // the document separates its lines with U+2029.
  return WithCrLfBetweenLines(box.document()->toRawText());
}

void SetTextBox(QPlainTextEdit& box, std::string_view text) {
  // Filled through the document rather than the box's setPlainText, which then sets the
  // character format of the whole document once more: an eighth of the time for a long result.
  // The cursor and the modified flag end as setPlainText leaves them.
  QTextDocument& document = *box.document();
  document.setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  box.moveCursor(QTextCursor::Start);
  document.setModified(false);
}

}  // namespace kanbelogen
