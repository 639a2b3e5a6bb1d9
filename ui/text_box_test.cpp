/*
 * Checks that text put into the window's text boxes comes back byte for byte with CR LF line ends,
 * whether it is read whole, copied or cut. The free functions are tested on a plain
 * QPlainTextEdit, and the clipboard, undo and constructor on TextBox. Two parameterised suites
 * carry the texts and selections. Key presses are sent straight to the box, and the clipboard
 * tests share the application's clipboard, so they put a known text there first.
 */
#include "ui/text_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <string>

namespace kanbelogen {
namespace {

struct RoundTripCase {
  const char* name;
  std::string text;
  int lines;  // the lines the box shows
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// struct.
void PrintTo(const RoundTripCase& text, std::ostream* out) {
  *out << text.name;
}

class TextBoxRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(TextBoxRoundTrip, SetThenReadGivesTheSameTextOnItsLines) {
  QPlainTextEdit box;
  SetUpTextBox(box);
  SetTextBox(box, GetParam().text);
  EXPECT_EQ(ReadTextBox(box), GetParam().text);
  // Each line is one block of the document, and a final CR LF opens an empty one: "S10\r\nE\r\n"
  // gives 3.
  EXPECT_EQ(box.document()->blockCount(), GetParam().lines);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextBoxRoundTrip,
    testing::Values(
        RoundTripCase{"Empty", "", 1}, RoundTripCase{"OneLine", "0+20,1+30", 1},
        RoundTripCase{"Lines", ";Wave\r\nS10\r\n0+20,1+30\r\nE", 4},
        RoundTripCase{"TrailingEmptyLine", "S10\r\nE\r\n", 3},
        RoundTripCase{"OnlyLineBreaks", "\r\n\r\n", 3},
        RoundTripCase{"Tabs", "\t0+20\t,\t1+30\t\r\n\t", 2},
        RoundTripCase{"NonBreakingSpaces",
                      "0+20\xc2\xa0,\xc2\xa0"
                      "1+30\r\n\xc2\xa0",
                      2},
        RoundTripCase{"Japanese",
                      ";手を振る\r\n//制御用 データコード\r\nフォルダをドラック＆ドロップ", 3},
        RoundTripCase{"WideAndLongLine",
                      std::string(5000, 'x') + "\r\n" + std::string(300, ' ') + "末尾", 2},
        RoundTripCase{"MarkupLooking", "<b>&amp;</b> <br> &lt;", 1}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(TextBox, ALoneCarriageReturnOrLineFeedEndsALineAndReadsBackAsCrLf) {
  QPlainTextEdit box;
  SetTextBox(box, "a\rb\nc\r\nd");
  EXPECT_EQ(box.document()->blockCount(), 4);
  // The kind of line end is not remembered, so just texts that use CR LF throughout read back
  // unchanged.
  EXPECT_EQ(ReadTextBox(box), "a\r\nb\r\nc\r\nd");
}

TEST(TextBox, ReadingGivesTheUsersEditsWithCrLfBetweenTheLines) {
  QPlainTextEdit box;
  SetTextBox(box, "S10\r\nE");
  // The cursor starts before the E. Typing 0+20 and breaking the line pushes E down to a line of
  // its own; the second half then adds a line after it.
  QTextCursor cursor(box.document()->findBlockByNumber(1));
  cursor.insertText(QStringLiteral("0+20"));
  cursor.insertBlock();
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("終"));
  EXPECT_EQ(ReadTextBox(box), "S10\r\n0+20\r\nE\r\n終");
}

TEST(TextBox, SettingReplacesTheWholeText) {
  QPlainTextEdit box;
  SetTextBox(box, "old\r\ntext\r\n");
  SetTextBox(box, "new");
  EXPECT_EQ(ReadTextBox(box), "new");
}

TEST(TextBox, SetUpGivesAnUnwrappedBoxWithBothScrollBarsThatTabsOutAndTakesNoDrops) {
  QPlainTextEdit box;
  SetUpTextBox(box);
  EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // Zero means no limit in Qt; setting a limit would also turn off undo.
  EXPECT_EQ(box.maximumBlockCount(), 0);
  EXPECT_TRUE(box.tabChangesFocus());
  EXPECT_FALSE(box.acceptDrops());
  EXPECT_FALSE(box.viewport()->acceptDrops());
  EXPECT_FALSE(box.isReadOnly());
}

TEST(TextBox, HoldsAResultFarBeyondAnyLengthLimit) {
  std::string text;
  for (int line = 0; line < 40000; ++line) text += "{253,26,6,1,9,110,91,254},\r\n";
  QPlainTextEdit box;
  SetUpTextBox(box);
  SetTextBox(box, text);
  // The text ends with CR LF, so an empty line follows the 40000 filled ones.
  EXPECT_EQ(box.document()->blockCount(), 40001);
  EXPECT_EQ(ReadTextBox(box), text);
}

struct ClipboardCase {
  const char* name;
  std::string text;
  // A line end counts as one character here, though it is two bytes in text. In "S10\r\n0+20\r\nE"
  // the second line starts at 4, so 6 to 10 covers "20", the line end and "E".
  int from;  // selection, in the box's characters
  int to;
  std::string copied;
};

void PrintTo(const ClipboardCase& c, std::ostream* out) {
  *out << c.name;
}

class TextBoxClipboard : public testing::TestWithParam<ClipboardCase> {
 protected:
  // Sets the anchor at from and the caret at to. The clipboard gets a marker text, so that a key
  // press which copies nothing cannot pass on what an earlier step left there.
  void Select(TextBox& box) {
    SetTextBox(box, GetParam().text);
    QTextCursor cursor(box.document());
    cursor.setPosition(GetParam().from);
    cursor.setPosition(GetParam().to, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  }
};

// Ctrl+C and Ctrl+X put the selection on the clipboard as plain text with CR LF line ends, as the
// copy button puts the whole result there.
TEST_P(TextBoxClipboard, CopyAndCutPutCrLfTextOnTheClipboard) {
  TextBox box;
  Select(box);
  EXPECT_EQ(box.SelectedText(), GetParam().copied);
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text().toStdString(), GetParam().copied);
  EXPECT_FALSE(copied->hasHtml());
  EXPECT_EQ(ReadTextBox(box), GetParam().text);

  // Restores the text, the selection and the marker, so that the cut is checked independently of
  // the copy.
  Select(box);
  QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), GetParam().copied);
  const std::string& text = GetParam().text;
  const QString shown = QString::fromStdString(text);
  const std::string left = shown.left(GetParam().from).toStdString();
  // Sizes are in bytes: cutting the 5 bytes "20\r\nE" from 12 leaves 7, "S10\r\n0+".
  EXPECT_EQ(ReadTextBox(box).size(), text.size() - GetParam().copied.size());
  EXPECT_TRUE(ReadTextBox(box).starts_with(left));
}

INSTANTIATE_TEST_SUITE_P(
    Selections, TextBoxClipboard,
    testing::Values(
        ClipboardCase{"AllLines", "S10\r\n0+20\r\nE\r\n", 0, 11, "S10\r\n0+20\r\nE\r\n"},
        ClipboardCase{"AcrossOneLineEnd", "S10\r\n0+20\r\nE", 6, 10, "20\r\nE"},
        ClipboardCase{"WithinALine", "S10\r\n0+20", 4, 8, "0+20"},
        ClipboardCase{"EmptyLines", "a\r\n\r\n\r\nb", 0, 5, "a\r\n\r\n\r\nb"},
        ClipboardCase{"JapaneseAndNonBreakingSpaces", ";手を\xc2\xa0振る\r\n0+20\xc2\xa0", 0, 12,
                      ";手を\xc2\xa0振る\r\n0+20\xc2\xa0"}),
    [](const testing::TestParamInfo<ClipboardCase>& info) { return info.param.name; });

TEST(TextBox, UndoAndRedoWork) {
  TextBox box;
  SetTextBox(box, "0+10\r\n");
  // SetTextBox leaves the cursor at the start, and the typing has to go after the last line end.
  box.moveCursor(QTextCursor::End);
  QTest::keyClicks(&box, "S5");
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  // One undo takes back both typed characters and leaves the text that was set.
  EXPECT_EQ(ReadTextBox(box), "0+10\r\n");
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(ReadTextBox(box), "0+10\r\nS5");
}

// The constructor has to apply SetUpTextBox by itself, so no setup call is made here.
TEST(TextBox, IsSetUpAsTheWindowsTextBoxes) {
  TextBox box;
  EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(box.tabChangesFocus());
  EXPECT_FALSE(box.viewport()->acceptDrops());
}

}  // namespace
}  // namespace kanbelogen
