#include "ui/text_box.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace kanbelogen {
namespace {

/// A document's text as the system holds it: lines, which the document separates with U+2029,
/// separated by CR LF.
std::string WithCrLfBetweenLines(QString text) {
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
  SetUpTextBox(*this);
}

std::string TextBox::SelectedText() const {
  // selectedText() keeps non-breaking spaces, as the raw text does.
  return WithCrLfBetweenLines(textCursor().selectedText());
}

QMimeData* TextBox::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(SelectedText()));
  return mime;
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
