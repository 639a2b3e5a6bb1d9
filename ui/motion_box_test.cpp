/*
 * Checks the script box at two levels. The plain tests load a script, then read the formats the
 * highlighter left in each line's layout and call the message functions directly, without showing
 * the box. The MotionBoxOnScreen tests show the box, because they depend on real geometry: they
 * send tool tip events at computed points and inspect where the line index label lies. Lines and
 * positions count from 0 throughout.
 */
#include "ui/motion_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <string>
#include <vector>

#include "ui/motion_line_highlighter.h"

namespace kanbelogen {
namespace {

/// The format the highlighter gave the character at position of line.
QTextCharFormat FormatAt(const MotionBox& box, int line, int position) {
  const QTextBlock block = box.document()->findBlockByNumber(line);
  // A highlighter puts its formats in the block's layout and leaves the document's own character
  // formats alone, so they have to be read from here.
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    // A range covers its start but not start + length: one with start 5 and length 2 holds
    // positions 5 and 6.
    if (position >= range.start && position < range.start + range.length) return range.format;
  }
  return QTextCharFormat();
}

// The wave underline is what tells a marked character from one that only has the colour of its
// line's kind.
bool IsMarked(const QTextCharFormat& format) {
  return format.underlineStyle() == QTextCharFormat::WaveUnderline;
}

// A script line, the format of its kind and the positions that must be marked. Positions not
// listed must be unmarked, as the test goes through the whole line.
struct LineCase {
  std::string line;
  QTextCharFormat kind;
  std::vector<int> marked;  // characters marked as a field the conversion stops at
};

// In "0+20,あ,5" the bad fields stand at 5 and 7, with the comma at 6 unmarked. In "0+20," the
// empty last field has no character of its own, so the comma at 4 carries the mark.
TEST(MotionBox, ColoursEachLineByItsKindAndMarksTheFieldsAConversionStopsAt) {
  const std::vector<LineCase> cases = {
      {";おじぎ", MotionLineHighlighter::KindFormat(LineKind::kTitle), {}},
      {"S10,W500", MotionLineHighlighter::KindFormat(LineKind::kCommand), {}},
      {"0+20,1+30", MotionLineHighlighter::KindFormat(LineKind::kPose), {}},
      {"0+20,あ,5", MotionLineHighlighter::KindFormat(LineKind::kPose), {5, 7}},
      {"0+20,", MotionLineHighlighter::KindFormat(LineKind::kPose), {4}},  // at the comma
      {"D0=1,D9=1", MotionLineHighlighter::KindFormat(LineKind::kDigital), {5, 6, 7, 8}},
      {"W-40000,S5", MotionLineHighlighter::KindFormat(LineKind::kCommand), {0, 1, 2, 3, 4, 5, 6}},
      {";not a title", MotionLineHighlighter::KindFormat(LineKind::kIgnored), {}},
      {" 0+20,5", MotionLineHighlighter::KindFormat(LineKind::kIgnored), {}},
      {"E", MotionLineHighlighter::KindFormat(LineKind::kEnd), {}},
      {"0+20,5", MotionLineHighlighter::UnreadFormat(), {}},  // after the end: never read
      {"D9", MotionLineHighlighter::UnreadFormat(), {}},
  };
  std::string text;
  // The cases form one script, so their order matters: a title is expected on the first line
  // alone, and the lines after "E" must come out as unread.
  for (const LineCase& c : cases) text += c.line + "\r\n";
  MotionBox box;
  SetTextBox(box, text);
  for (int line = 0; line < static_cast<int>(cases.size()); ++line) {
    const LineCase& c = cases[line];
    SCOPED_TRACE(c.line);
    // Positions count QString characters, not UTF-8 bytes: あ is three bytes in the line but one
    // position here.
    const QString shown = QString::fromStdString(c.line);
    for (int position = 0; position < shown.size(); ++position) {
      const QTextCharFormat format = FormatAt(box, line, position);
      // The colour must equal that of the kind exactly when the character is unmarked, so a marked
      // character has to take a different colour.
      EXPECT_EQ(format.foreground().color() == c.kind.foreground().color(), !IsMarked(format))
          << position << " " << format.foreground().color().name().toStdString();
      const bool marked = std::find(c.marked.begin(), c.marked.end(), position) != c.marked.end();
      EXPECT_EQ(IsMarked(format), marked) << position;
    }
  }
}

TEST(MotionBox, AnEndLineTypedOrRemovedRecoloursTheLinesAfterIt) {
  MotionBox box;
  SetTextBox(box, "0+20\r\nS10\r\nD0=1\r\n0+30,x");
  const QTextCharFormat pose = MotionLineHighlighter::KindFormat(LineKind::kPose);
  const QTextCharFormat unread = MotionLineHighlighter::UnreadFormat();
  EXPECT_EQ(FormatAt(box, 3, 0).foreground(), pose.foreground());
  EXPECT_TRUE(IsMarked(FormatAt(box, 3, 5)));
  QTextCursor cursor(box.document()->findBlockByNumber(1));
  cursor.insertText(QStringLiteral("E"));  // "ES10" ends the script
  for (int line : {2, 3}) EXPECT_EQ(FormatAt(box, line, 0).foreground(), unread.foreground());
  EXPECT_FALSE(IsMarked(FormatAt(box, 3, 5)));
  // The cursor stands right after the typed E, so this restores "S10" and the lines below must get
  // their colours and marks back.
  cursor.deletePreviousChar();
  EXPECT_EQ(FormatAt(box, 3, 0).foreground(), pose.foreground());
  EXPECT_TRUE(IsMarked(FormatAt(box, 3, 5)));
  // A line moved to the top becomes the title line.
  cursor.setPosition(0);
  // U+2029 is Qt's paragraph separator, so the insertion makes ";Wave" a line of its own and moves
  // the old first line down to 1.
  cursor.insertText(QStringLiteral(";Wave\u2029"));
  EXPECT_EQ(FormatAt(box, 0, 0).foreground(),
            MotionLineHighlighter::KindFormat(LineKind::kTitle).foreground());
}

// Eight bad fields more than the limit are added after the valid "0+1". The first x is at 4 and
// each further one 2 later, so with a limit of 3 the marks would be at 4, 6 and 8, and the x at 10
// would have none.
TEST(MotionBox, MarksTheFirstFieldsOfALineOnly) {
  std::string line = "0+1";
  for (std::size_t field = 0; field < kMostMarkedFields + 8; ++field) line += ",x";
  MotionBox box;
  SetTextBox(box, line);
  const QTextBlock block = box.document()->firstBlock();
  const int lastMarked = 4 + 2 * static_cast<int>(kMostMarkedFields - 1);
  EXPECT_TRUE(IsMarked(FormatAt(box, 0, 4)));
  EXPECT_TRUE(IsMarked(FormatAt(box, 0, lastMarked)));
  EXPECT_TRUE(RejectedFieldMessage(block, lastMarked).has_value());
  EXPECT_FALSE(IsMarked(FormatAt(box, 0, lastMarked + 2)));
  // The message follows the same limit as the mark, so an unmarked field past it gives no tool tip
  // either.
  EXPECT_FALSE(RejectedFieldMessage(block, lastMarked + 2).has_value());
}

struct ToolTipCase {
  int line;
  int position;
  std::optional<std::string> message;
};

// In "0+20,5,6+1" the bad field is the 5 at position 5. Position 6, just behind it, still belongs
// to it, while 4, before it, does not. In "D0=1," the empty field answers at the comma, 4, and at
// the line's end, 5. The message quotes the line's index and its whole text.
TEST(RejectedFieldMessage, GivesTheConversionsMessageOnAFieldItStopsAt) {
  MotionBox box;
  SetTextBox(box, ";x\r\n0+20,5,6+1\r\nD0=1,\r\nE\r\n0+20,5");
  const std::string pose = "不適切な文字列を検出1行目 \r\n0+20,5,6+1";
  const std::string digital = "不適切な文字列を検出2行目 \r\nD0=1,";
  const ToolTipCase cases[] = {
      {1, 5, pose},         {1, 6, pose},         {1, 4, std::nullopt},
      {1, 8, std::nullopt}, {2, 4, digital},      {2, 5, digital},
      {2, 2, std::nullopt}, {0, 1, std::nullopt}, {4, 5, std::nullopt},  // after the end
  };
  for (const ToolTipCase& c : cases) {
    EXPECT_EQ(RejectedFieldMessage(box.document()->findBlockByNumber(c.line), c.position),
              c.message)
        << c.line << ":" << c.position;
  }
}

// 5+1x converts and sets channel 5 to 0: its field is marked in the warning's colour, unlike the
// field the conversion stops at, and its tool tip says so; the fields around it keep their kind.
TEST(MotionBox, MarksTheFieldsThatSetTheirChannelToZeroAsWarnings) {
  MotionBox box;
  SetTextBox(box, "0+20,5+1x,6-\r\n0+1x,7\r\nE\r\n5+x");
  const QTextCharFormat warned = MotionLineHighlighter::WarnedFieldFormat();
  const QTextCharFormat rejected = MotionLineHighlighter::RejectedFieldFormat();
  // Compares background and underline together, because this pair is what sets a warning apart
  // from a rejected field.
  const auto isWarned = [&](int line, int position) {
    const QTextCharFormat format = FormatAt(box, line, position);
    return format.background() == warned.background() &&
           format.underlineStyle() == warned.underlineStyle();
  };
  EXPECT_NE(warned.background(), rejected.background());
  EXPECT_NE(warned.foreground(), rejected.foreground());
  // In "0+20,5+1x,6-" the field 5+1x covers 5 to 8 and 6- covers 10 and 11. The commas at 4 and 9
  // and the valid first field must stay free of the warning.
  for (int position : {5, 8, 10, 11}) EXPECT_TRUE(isWarned(0, position)) << position;
  for (int position : {0, 3, 4, 9}) EXPECT_FALSE(isWarned(0, position)) << position;
  EXPECT_EQ(FormatAt(box, 0, 0).foreground(),
            MotionLineHighlighter::KindFormat(LineKind::kPose).foreground());
  // On a line the conversion stops at, each field is marked as what it is.
  EXPECT_TRUE(isWarned(1, 2));
  EXPECT_TRUE(IsMarked(FormatAt(box, 1, 5)));
  EXPECT_FALSE(isWarned(1, 5));
  EXPECT_FALSE(isWarned(3, 1));  // after the end line: never read

  const QTextDocument& document = *box.document();
  EXPECT_EQ(WarnedFieldMessage(document.findBlockByNumber(0), 6),
            "+ の後ろが数値ではないため、チャンネル 5 は 0 になります");
  EXPECT_EQ(WarnedFieldMessage(document.findBlockByNumber(0), 11),
            "- の後ろが数値ではないため、チャンネル 6 は 0 になります");
  EXPECT_EQ(WarnedFieldMessage(document.findBlockByNumber(0), 2), std::nullopt);
  EXPECT_EQ(WarnedFieldMessage(document.findBlockByNumber(3), 1), std::nullopt);
  // A warned field has no rejection message, which is why the tool tip code goes on to ask for the
  // warning.
  EXPECT_EQ(RejectedFieldMessage(document.findBlockByNumber(0), 6), std::nullopt);
}

class MotionBoxOnScreen : public testing::Test {
 protected:
  // The box needs a fixed size and must really be exposed before points in it are computed. If it
  // is not, the assertion fails here and the test body does not run.
  void SetUp() override {
    box.resize(329, 397);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  }

  /// Asks for the tool tip at the middle of the character at position of line, or at point.
  QString ToolTipAt(QPoint point) {
    QToolTip::hideText();
    // Hiding a tool tip may take effect with a delay, so this waits until it is gone; otherwise
    // the tip of an earlier call could be taken for the answer. The text "stuck" matches no
    // expected result and makes the caller's check fail.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("stuck");
    QHelpEvent help(QEvent::ToolTip, point, box.viewport()->mapToGlobal(point));
    // Sent directly to the viewport, without moving the mouse or waiting for the hover delay. An
    // empty result means that no tip was shown.
    QApplication::sendEvent(box.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  // Averages the cursor's left edge before and after the character. The position must be that of
  // an existing character: at the line's end the cursor would step into the next line and the
  // average would mean nothing.
  QPoint CharacterMiddle(int line, int position) {
    QTextCursor cursor(box.document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + position);
    const QRect left = box.cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    return QPoint((left.left() + box.cursorRect(cursor).left()) / 2, left.center().y());
  }

  MotionBox box;
};

TEST_F(MotionBoxOnScreen, PointingAtAMarkedFieldShowsTheConversionsMessageAsPlainText) {
  SetTextBox(box, "0+20,<b>&amp;\r\n0+20,1+5\r\nE");
  const QString tip = ToolTipAt(CharacterMiddle(0, 6));
  // The tip's text is markup, so each typed character must appear escaped: "<b>" as "&lt;b&gt;",
  // and the typed "&amp;" as "&amp;amp;", which the reader sees as it was written.
  EXPECT_TRUE(tip.contains(QStringLiteral("不適切な文字列を検出0行目 <br>0+20,&lt;b&gt;&amp;amp;")))
      << tip.toStdString();
  EXPECT_EQ(ToolTipAt(CharacterMiddle(0, 1)), QString());
  EXPECT_EQ(ToolTipAt(CharacterMiddle(1, 6)), QString());
  // Far right of the line's end, and below the last line, there is no field.
  const QPoint end = CharacterMiddle(0, 12);
  EXPECT_EQ(ToolTipAt(QPoint(end.x() + 80, end.y())), QString());
  EXPECT_EQ(ToolTipAt(QPoint(10, box.viewport()->height() - 5)), QString());
  // Leaves no tip on the screen for the test that runs next.
  QToolTip::hideText();
}

TEST_F(MotionBoxOnScreen, PointingAtAFieldThatSetsItsChannelToZeroShowsTheWarning) {
  SetTextBox(box, "0+20,5+1x\r\nE");
  // Position 7 is the 1 in 5+1x. The conversion accepts this field, so the tip can come only from
  // the lookup of warnings.
  EXPECT_TRUE(
      ToolTipAt(CharacterMiddle(0, 7))
          .contains(QStringLiteral("+ の後ろが数値ではないため、チャンネル 5 は 0 になります")))
      << ToolTipAt(CharacterMiddle(0, 7)).toStdString();
  EXPECT_EQ(ToolTipAt(CharacterMiddle(0, 1)), QString());
  QToolTip::hideText();
}

TEST_F(MotionBoxOnScreen, ShowsTheCursorsLineIndexInTheScrollBarsCorner) {
  std::string text;
  for (int line = 0; line < 40; ++line) text += "0+" + std::to_string(line) + "\r\n";
  SetTextBox(box, text);
  QLabel* index = box.LineIndexLabel();
  ASSERT_NE(index, nullptr);
  // Loading the text leaves the cursor on the first line, and the label must already agree.
  EXPECT_EQ(index->text(), QStringLiteral("0行目"));
  QTextCursor cursor(box.document()->findBlockByNumber(12));
  cursor.movePosition(QTextCursor::EndOfBlock);
  box.setTextCursor(cursor);
  EXPECT_EQ(index->text(), QStringLiteral("12行目"));
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(index->text(), QStringLiteral("13行目"));
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(index->text(), QStringLiteral("14行目"));
  // Inside the box, beside the horizontal scroll bar, over no text.
  EXPECT_TRUE(index->isVisible());
  // The label, the viewport and the scroll bar have different parents, so their positions are
  // mapped to the box before they are compared.
  const QRect inBox(index->mapTo(&box, QPoint(0, 0)), index->size());
  EXPECT_TRUE(box.rect().contains(inBox));
  EXPECT_FALSE(
      inBox.intersects(QRect(box.viewport()->mapTo(&box, QPoint(0, 0)), box.viewport()->size())));
  EXPECT_GE(inBox.top(), box.horizontalScrollBar()->mapTo(&box, QPoint(0, 0)).y());
  // The label is showing a two-digit index here but must already have room for the five digits of
  // 32767.
  EXPECT_GE(index->width(), index->fontMetrics().horizontalAdvance(LineIndexText(32767)));
}

}  // namespace
}  // namespace kanbelogen
