#include "ui/text_box.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kanbelogen {

void SetUpTextBox(QPlainTextEdit& box) {
  box.setLineWrapMode(QPlainTextEdit::NoWrap);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setMaximumBlockCount(0);
  box.setTabChangesFocus(true);
  box.setAcceptDrops(false);
  box.viewport()->setAcceptDrops(false);
}

std::string ReadTextBox(const QPlainTextEdit& box) {
  // The raw text keeps non-breaking spaces that toPlainText() would turn into plain spaces;
  // the document separates its lines with U+2029.
  QString text = box.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

void SetTextBox(QPlainTextEdit& box, std::string_view text) {
  box.setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace kanbelogen
