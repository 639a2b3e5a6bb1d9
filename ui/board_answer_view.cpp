/*
 * Turns the board's bytes into text through received_ and adds it at the end of the document. Each
 * call of Take restarts a single-shot timer, and when no piece follows in time, its timeout
 * flushes what received_ still holds back.
 */
#include "ui/board_answer_view.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <string>

namespace kanbelogen {
namespace {

constexpr int kQuietMs = 100;

}  // namespace

BoardAnswerView::BoardAnswerView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setMaximumBlockCount(kKeptLines);
  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMs);
  connect(&quiet_, &QTimer::timeout, this, [this] { Flush(); });
}

void BoardAnswerView::Take(std::string_view bytes) {
  Append(QString::fromStdString(received_.Take(bytes)));
  quiet_.start();
}

void BoardAnswerView::Flush() {
  quiet_.stop();
  Append(QString::fromStdString(received_.Flush()));
}

void BoardAnswerView::Clear() {
  quiet_.stop();
  received_ = ReceivedText();
  clear();
}

void BoardAnswerView::Append(const QString& text) {
  if (text.isEmpty()) return;
  QScrollBar* bar = verticalScrollBar();
  // Read before the insertion, which can raise the maximum: the view follows new text only if it
  // was scrolled to the end.
  const bool atEnd = bar->value() == bar->maximum();
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) cursor.insertBlock();
    QStringView rest = lines[i];
    // With 990 characters in the block and 25 to add, 10 fill it, the next pass opens a new block,
    // and the other 15 go there.
    while (!rest.isEmpty()) {
      // A block's length counts its line end.
      const qsizetype room = kLongestLine - (cursor.block().length() - 1);
      if (room <= 0) {
        cursor.insertBlock();
        continue;
      }
      // The test taken > 1 below keeps taken from falling to 0, which would repeat this loop
      // without end.
      qsizetype taken = std::min(room, rest.size());
      // A character outside the BMP stays whole.
      if (taken < rest.size() && taken > 1 && rest[taken - 1].isHighSurrogate()) --taken;
      cursor.insertText(rest.left(taken).toString());
      rest = rest.mid(taken);
    }
  }
  cursor.endEditBlock();
  if (atEnd) bar->setValue(bar->maximum());
}

}  // namespace kanbelogen
