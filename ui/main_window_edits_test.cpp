// Edited motion text through the window: the question before it is replaced, saving it back to
// its file, Save As, and opening a folder or a file without a drop.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/calibration.h"
#include "conversion/conversion.h"
#include "robot/code_page.h"
#include "robot/fake_file_system.h"
#include "sketch/sketch_writer.h"
#include "ui/choice_list.h"
#include "ui/main_window.h"
#include "ui/motion_box.h"
#include "ui/robot_folder_for_test.h"
#include "ui/scripted_file_chooser.h"
#include "ui/scripted_message_service.h"

namespace kanbelogen {
namespace {

using Shown = ScriptedMessageService::Shown;

// The robot folder of the tests, and another one.
const RobotCalibration kRobot = EveryChannelAt("90");
// Its value differs from kRobot's, so a conversion can tell which folder's calibration the window
// is using. The window offers no direct reading of it.
const RobotCalibration kOtherRobot = EveryChannelAt("50");
// The names are in sorted order, so a.msf, b.msf and c.msf stand at positions 0, 1 and 2 of the
// list. Each text is different, which lets MotionText alone show which file was loaded.
const std::vector<std::pair<std::string, std::string>> kMotions{
    {"a.msf", "0+10\r\n"}, {"b.msf", "0+20\r\n"}, {"c.msf", "0+30\r\n"}};

// The pose line at line of a test motion.
std::string PoseLine(int line) {
  return std::to_string(line % 20) + "+" + std::to_string(line % 90) + " ;ポーズ\r\n";
}

// A motion of count lines in encoding: a title, then pose lines.
std::string MotionFile(const std::string& title, int count, TextEncoding encoding) {
  std::string text = ";" + title + "\r\n";
  for (int line = 1; line < count; ++line) text += PoseLine(line);
  return EncodeFileText(text, encoding);
}

// The lines past the 256th of a 300-line test motion in Shift-JIS, which loading leaves out.
std::string TailOf300() {
  std::string text;
  for (int line = 256; line < 300; ++line) text += PoseLine(line);
  return EncodeFileText(text, TextEncoding::kShiftJis);
}

// Fixture with a real, active window over a fake file system, a scripted message service and a
// scripted file chooser. Each test starts with /robot taken in and a.msf loaded and unedited. A
// test scripts the answers first, acts through keys, mouse or the window's methods, then checks
// the files, the recorded questions and the window's state. Answers have to be scripted before the
// action, because the boxes and dialogs are answered while it runs.
class MainWindowEditsTest : public testing::Test {
 public:
  void SetUp() override {
    AddRobotFolder(files, "/robot", kRobot, kMotions);
    AddRobotFolder(files, "/other", kOtherRobot, {{"x.msf", "0+40\r\n"}});
    window = std::make_unique<MainWindow>(messages, files, chooser);
    window->show();
    window->activateWindow();
    // Focus and shortcuts depend on the window being active. A fatal failure here ends SetUp, and
    // GoogleTest then skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->TakeInDroppedFolder({QStringLiteral("/robot")});
    ASSERT_EQ(window->MotionText(), "0+10\r\n");
  }

  // Looks the control up by its object name, so renaming the object in the window makes this
  // return null.
  ChoiceList* motionList() const {
    return window->findChild<ChoiceList*>(QStringLiteral("motionList"));
  }
  MotionBox* motionBox() const {
    return window->findChild<MotionBox*>(QStringLiteral("motionBox"));
  }

  /// The entries of the motion list, in order.
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    for (int at = 0; at < motionList()->Count(); ++at) {
      names.push_back(motionList()->itemText(at).toStdString());
    }
    return names;
  }

  /// Adds the motion file name to the robot folder, takes the folder in again and chooses it.
  void ChooseNewMotion(const std::string& name, const std::string& bytes) {
    // The list is filled when a folder is taken in, so the file has to be there before the folder
    // is taken in again. The motion box must hold no edits at this point, or the intake would ask
    // a question.
    files.AddFile("/robot/" + name, bytes);
    window->TakeInDroppedFolder({QStringLiteral("/robot")});
    motionList()->Select(motionList()->findText(QString::fromStdString(name)));
    // Catches a name that the list does not hold, for which findText gives -1. A fatal failure
    // here leaves only this helper; the calling test goes on.
    ASSERT_EQ(window->MotionFile(), "/robot/" + name);
  }

  /// Types text at the end of the motion box, as the user does.
  void TypeAtEnd(const QString& text) {
    // The focus stays on the motion box afterwards, and later calls of Keys rely on that. After a
    // text that ends in CR LF the cursor stands on an empty last line, so typing S5 into
    // "0+10\r\n" gives "0+10\r\nS5" with no line end.
    motionBox()->setFocus();
    motionBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(motionBox(), text);
  }

  // Presses the key in whichever widget has the focus, so window shortcuts are tried from where
  // the user would be. Some widget must hold the focus, and a key such as Tab or Delete acts on
  // that widget.
  void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  /// The title as the window system shows it, the modified mark resolved.
  std::string ShownTitle() const { return window->windowHandle()->title().toStdString(); }

  /// The questions asked, by their texts.
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const Shown& shown : messages.shown()) {
      // A box with only an OK button is recorded without choices, so error messages are left out
      // here and must be checked through messages.shown().
      if (!shown.choices.empty()) texts.push_back(shown.text);
    }
    return texts;
  }

  // Has side effects: the result box is overwritten, and its content counts as the conversion of
  // the present motion from then on. The text depends on both the motion and the calibration.
  std::string Converted() {
    window->Convert(ConversionMode::kWired);
    return window->ResultText();
  }

  // The window keeps references to these three services. Members are destroyed in reverse order of
  // declaration, so the window must stay declared last to go first.
  ScriptedMessageService messages;
  ScriptedFileChooser chooser;
  FakeFileSystem files;
  std::unique_ptr<MainWindow> window;
};

// --- Every way to replace edited text asks first -------------------------------------------

struct Replacement {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from the other entries.
  const char* name;
  /// Replaces the motion box's text, or closes the window, as the user does.
  std::function<void(MainWindowEditsTest&)> replace;
  /// Whether it took place: the motion box shows another motion, or the window is gone.
  std::function<bool(MainWindowEditsTest&)> done;
};

// Checks the text and the list together, since a list that moved without loading, or a load
// without the list following, would be wrong.
bool ShowsMotionB(MainWindowEditsTest& t) {
  return t.window->MotionText() == "0+20\r\n" && t.motionList()->Position() == 1;
}
// /other holds one motion against three in /robot, so the count shows that the list was refilled.
bool ShowsOtherRobot(MainWindowEditsTest& t) {
  return t.window->MotionText() == "0+40\r\n" && t.motionList()->Count() == 1;
}
// The fixture still owns the window after it closes, so it can be asked whether it is visible.
bool Closed(MainWindowEditsTest& t) {
  return !t.window->isVisible();
}

// Qt measures wheel turns in eighths of a degree, so -120 is one ordinary notch of 15 degrees. The
// negative sign turns the wheel down, which moves a list to its next entry.
void WheelDown(QWidget* widget) {
  const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
}

void ClickEntryInOpenedList(ChoiceList* list, int row) {
  list->showPopup();
  QAbstractItemView* view = list->view();
  // The popup is a window of its own, and its entries can be clicked reliably only once it is on
  // the screen. If it never appears, this returns without clicking and the caller's check of the
  // outcome fails.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QRect entry = view->visualRect(view->model()->index(row, 0));
  // visualRect gives viewport coordinates, so the click goes to the viewport, not to the view
  // around it.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
}

// Each entry is run with all four values of Answer, so a new way to replace the text needs only
// one more entry here. The test cases keep pointers into this array, which has to live as long as
// the tests do.
const Replacement kReplacements[] = {
    {"KeyboardChoice",
     [](MainWindowEditsTest& t) {
       t.motionList()->setFocus();
       QTest::keyClick(t.motionList(), Qt::Key_Down);
     },
     ShowsMotionB},
    {"WheelOverTheList", [](MainWindowEditsTest& t) { WheelDown(t.motionList()); }, ShowsMotionB},
    {"MouseChoice", [](MainWindowEditsTest& t) { ClickEntryInOpenedList(t.motionList(), 1); },
     ShowsMotionB},
    {"Drop",
     [](MainWindowEditsTest& t) { t.window->TakeInDroppedFolder({QStringLiteral("/other")}); },
     ShowsOtherRobot},
    {"OpenFolderKeys",
     [](MainWindowEditsTest& t) {
       // The chooser's answer must be waiting before the shortcut opens it; an unanswered chooser
       // counts as cancelled.
       t.chooser.Answer({"/other"});
       t.Keys(Qt::Key_O, Qt::ControlModifier);
     },
     ShowsOtherRobot},
    {"OpenFromTheCommandLine", [](MainWindowEditsTest& t) { t.window->OpenPath("/other/x.msf"); },
     ShowsOtherRobot},
    {"ExitButton",
     [](MainWindowEditsTest& t) {
       QTest::mouseClick(t.window->findChild<QPushButton*>(QStringLiteral("exitButton")),
                         Qt::LeftButton);
     },
     Closed},
    {"TabToExitAndSpace",
     [](MainWindowEditsTest& t) {
       // Tab must leave the motion box and not be typed into it. Checking the focused object
       // before Space is pressed keeps a changed tab order from pressing some other control.
       t.motionBox()->setFocus();
       t.Keys(Qt::Key_Tab, Qt::NoModifier);  // from the motion box to 終了
       ASSERT_EQ(QApplication::focusWidget()->objectName(), "exitButton");
       t.Keys(Qt::Key_Space, Qt::NoModifier);
     },
     Closed},
    {"CloseBox", [](MainWindowEditsTest& t) { t.window->close(); }, Closed},
    {"SessionEnd",
     [](MainWindowEditsTest& t) {
       // MaySessionEnd only gives an answer and closes nothing, so the test hides the window
       // itself when allowed, which lets Closed judge this entry like the others.
       if (t.window->MaySessionEnd()) t.window->hide();
     },
     Closed},
};

// The first three values equal the positions of 保存, 破棄 and キャンセル in kSaveQuestionAnswers and are
// passed on as those positions. They are also the index into CaseName's texts, so the order must
// stay the same in all three places.
enum class Answer { kSave, kDiscard, kCancel, kNotEdited };

struct ReplaceCase {
  const Replacement* replacement;
  Answer answer;
};

std::string CaseName(const testing::TestParamInfo<ReplaceCase>& info) {
  // In the order of Answer. The Drop entry with kCancel, value 2, is named DropCancel.
  const char* answers[] = {"Save", "Discard", "Cancel", "NotEdited"};
  return std::string(info.param.replacement->name) + answers[static_cast<int>(info.param.answer)];
}

class MainWindowReplacement : public MainWindowEditsTest,
                              public testing::WithParamInterface<ReplaceCase> {};

// Runs one way of replacing the text with one answer. Save must write the file and go on, Discard
// must go on without writing, Cancel must change nothing, and unedited text must be replaced
// without any box.
TEST_P(MainWindowReplacement, EditedTextIsSavedDiscardedOrKeptAsTheUserAnswers) {
  const Answer answer = GetParam().answer;
  const Replacement& replacement = *GetParam().replacement;
  if (answer != Answer::kNotEdited) TypeAtEnd(QStringLiteral("S5"));
  const std::string edited = window->MotionText();
  // Converted before the replacement as a record of the calibration in use. The Cancel case
  // converts the same text again and compares.
  const std::string convertedBefore = Converted();
  // The exit button asks a question of its own when the result box holds text. Emptying the box
  // leaves the question about the edits as the only one for every entry.
  window->SetResultText("");
  // For unedited text this scripts position 3, which no question offers; it goes unused because no
  // question may appear.
  messages.AnswerQuestions({static_cast<int>(answer)});

  replacement.replace(*this);

  if (answer == Answer::kNotEdited) {
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(replacement.done(*this));
    return;
  }
  ASSERT_EQ(Questions(), std::vector<std::string>{"「a.msf」の変更を保存しますか？"});
  EXPECT_EQ(messages.shown()[0].title, "変更の保存");
  EXPECT_EQ(messages.shown()[0].choices, (std::vector<std::string>{"保存", "破棄", "キャンセル"}));
  switch (answer) {
    case Answer::kSave:
      // The box held S5 without a line end, and saving completes the last line with CR LF.
      EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\nS5\r\n");
      EXPECT_TRUE(replacement.done(*this));
      break;
    case Answer::kDiscard:
      EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\n");
      EXPECT_TRUE(replacement.done(*this));
      break;
    default:
      // Everything stays as it was: the text, the list and its selection, the calibration.
      EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\n");
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(window->MotionText(), edited);
      EXPECT_TRUE(window->MotionEdited());
      EXPECT_EQ(motionList()->Count(), 3);
      EXPECT_EQ(motionList()->Position(), 0);
      EXPECT_EQ(motionList()->currentText(), "a.msf");
      EXPECT_EQ(window->MotionFile(), "/robot/a.msf");
      // If the cancelled replacement had taken in /other's calibration, the same motion would now
      // convert with 50 in place of 90 on the channels.
      EXPECT_EQ(Converted(), convertedBefore);
      break;
  }
}

// Pairs the 10 replacements with the 4 answers, which makes 40 tests.
std::vector<ReplaceCase> AllReplaceCases() {
  std::vector<ReplaceCase> cases;
  for (const Replacement& replacement : kReplacements) {
    for (Answer answer : {Answer::kSave, Answer::kDiscard, Answer::kCancel, Answer::kNotEdited}) {
      cases.push_back({&replacement, answer});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, MainWindowReplacement, testing::ValuesIn(AllReplaceCases()),
                         CaseName);

// The edited state follows the text and is not a flag that the first keystroke sets for good:
// undoing back to the loaded text makes it unedited again.
TEST_F(MainWindowEditsTest, UndoingEveryEditAsksNoMore) {
  TypeAtEnd(QStringLiteral("S5"));
  ASSERT_TRUE(window->MotionEdited());
  // One undo has to take back both characters, since Qt joins consecutive typing into a single
  // undo step.
  QTest::keyClick(motionBox(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(window->MotionText(), "0+10\r\n");
  ASSERT_FALSE(window->MotionEdited());
  motionList()->setFocus();
  QTest::keyClick(motionList(), Qt::Key_Down);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(window->MotionText(), "0+20\r\n");
}

// Choosing 保存 allows the replacement only if the file was really written. Going on after a failed
// write would lose the edits both on the disk and in the box.
TEST_F(MainWindowEditsTest, AFailedSaveAtTheQuestionKeepsTheEdits) {
  files.FailReplacing("/robot/a.msf", DiskFullError());
  TypeAtEnd(QStringLiteral("S5"));
  messages.AnswerQuestions({0});
  motionList()->setFocus();
  QTest::keyClick(motionList(), Qt::Key_Down);
  // The first box is the question about the edits, the second the message about the failed write.
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[1].text, "書き出せませんでした。" + DiskFullError().message);
  EXPECT_EQ(messages.shown()[1].title, "エラー");
  EXPECT_EQ(window->MotionText(), "0+10\r\nS5");
  // The list must show a.msf again even though the Down key asked for the next entry; otherwise
  // the list and the motion box would disagree.
  EXPECT_EQ(motionList()->Position(), 0);
}

// Text set directly belongs to no file, so the question names none and 保存 has to ask for a file
// name. The drop goes on only after that save succeeds.
TEST_F(MainWindowEditsTest, TypedTextSavedAtTheQuestionGoesThroughSaveAs) {
  window->SetMotionText("");
  TypeAtEnd(QStringLiteral(";new"));
  messages.AnswerQuestions({0});
  chooser.Answer({"/robot/aa.msf"});
  window->TakeInDroppedFolder({QStringLiteral("/other")});
  ASSERT_EQ(Questions(), std::vector<std::string>{"モーションスクリプトの変更を保存しますか？"});
  ASSERT_EQ(chooser.asked().size(), 1u);
  EXPECT_FALSE(chooser.asked()[0].folder);
  EXPECT_EQ(chooser.asked()[0].title, "名前を付けて保存");
  // With no file of its own to start from, the dialog starts in the folder that the list shows,
  // which is still /robot because /other has not been taken in yet.
  EXPECT_EQ(chooser.asked()[0].start, "/robot");
  EXPECT_EQ(files.FileContent("/robot/aa.msf"), ";new\r\n");
  EXPECT_EQ(window->MotionText(), "0+40\r\n");
}

// --- Save and Save As ------------------------------------------------------------------------

struct SaveCase {
  const char* name;
  // The content of the file on the disk, already encoded.
  std::string bytes;
  // Has to match the encoding of bytes; the test uses it to build the edited title it expects.
  TextEncoding encoding;
};

class MainWindowSave : public MainWindowEditsTest, public testing::WithParamInterface<SaveCase> {};

// Ctrl+S writes the file back byte for byte when nothing was edited, and replaces only the line
// edited when one was; the lines past the 256th, which were never loaded, stay.
TEST_P(MainWindowSave, SavesTheFileBackInItsEncodingWithItsLinesPast256) {
  const std::string& original = GetParam().bytes;
  ChooseNewMotion("long.msf", original);
  const std::string loaded = window->MotionText();
  // Confirms that loading stopped at 256 lines, so that the comparisons below really cover lines
  // that the box never held.
  ASSERT_EQ(std::count(loaded.begin(), loaded.end(), '\n'), 256);

  Keys(Qt::Key_S, Qt::ControlModifier);
  // Compared inside EXPECT_TRUE, so a failure does not print hundreds of lines of encoded bytes.
  EXPECT_TRUE(files.FileContent("/robot/long.msf") == original);

  // The title line becomes ";おじぎ（改）".
  QTextCursor cursor(motionBox()->document());
  // A new cursor stands at the start of the document, so the end of its block is the end of the
  // title line.
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(QStringLiteral("（改）"));
  ASSERT_TRUE(window->MotionEdited());
  Keys(Qt::Key_S, Qt::ControlModifier);
  // A byte offset into the encoded file. The search is valid in Shift-JIS too, since neither CR
  // nor LF can be the second byte of a double-byte character.
  const std::size_t titleEnd = original.find("\r\n");
  const std::string bom = GetParam().encoding == TextEncoding::kUtf8WithBom ? "\xEF\xBB\xBF" : "";
  const std::string title = EncodeFileText(";おじぎ（改）", GetParam().encoding);
  // The title is encoded anew, with its byte order mark when the encoding has one, and joined to
  // the original bytes from the title's line end onwards. A second mark or any change further down
  // would make the comparison fail.
  EXPECT_TRUE(files.FileContent("/robot/long.msf") == title + original.substr(titleEnd));
  EXPECT_TRUE(title.starts_with(bom));
  EXPECT_FALSE(window->MotionEdited());
  EXPECT_TRUE(Questions().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, MainWindowSave,
    testing::Values(
        SaveCase{"ShiftJis", MotionFile("おじぎ", 300, TextEncoding::kShiftJis),
                 TextEncoding::kShiftJis},
        SaveCase{"Utf8", MotionFile("おじぎ", 300, TextEncoding::kUtf8), TextEncoding::kUtf8},
        SaveCase{"Utf8WithByteOrderMark", MotionFile("おじぎ", 280, TextEncoding::kUtf8WithBom),
                 TextEncoding::kUtf8WithBom}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowEditsTest, ACharacterShiftJisCannotHoldIsNamedAndSavedAsUtf8OnlyIfAsked) {
  // With 260 lines, four lie past the loaded part. They are still in Shift-JIS and must be
  // converted as well when the file changes to UTF-8, or the file would mix two encodings.
  const std::string original = MotionFile("おじぎ", 260, TextEncoding::kShiftJis);
  ChooseNewMotion("long.msf", original);
  // Blocks are counted from 0 with the title as 0. The message counts the same way, so block 2 is
  // 2行目 in the text expected below.
  QTextCursor cursor(motionBox()->document()->findBlockByNumber(2));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(QStringLiteral("🙇"));

  messages.AnswerQuestions({1});  // キャンセル
  Keys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(messages.shown().size(), 1u);
  const Shown& question = messages.shown()[0];
  EXPECT_EQ(question.text,
            "2行目の文字「🙇」（U+1F647）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
  EXPECT_EQ(question.title, "文字コード");
  EXPECT_EQ(question.choices, (std::vector<std::string>{"UTF-8で保存", "キャンセル"}));
  // Cancelling must not write a partial or substituted file, and the edits stay marked as unsaved.
  EXPECT_TRUE(files.FileContent("/robot/long.msf") == original);
  EXPECT_TRUE(window->MotionEdited());

  messages.AnswerQuestions({0});  // UTF-8で保存
  Keys(Qt::Key_S, Qt::ControlModifier);
  const std::optional<std::string> saved = files.FileContent("/robot/long.msf");
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(IsValidUtf8(*saved));
  // A question mark is the usual substitute for a character that an encoding lacks. The test
  // motion contains none, so finding one would mean that text was lost.
  EXPECT_EQ(saved->find('?'), std::string::npos);
  // The whole file in UTF-8, the lines past the 256th included, with the character on line 2.
  std::string expected = DecodeBytes(original, TextEncoding::kShiftJis);
  std::size_t lineTwoEnd = 0;
  for (int line = 0; line <= 2; ++line) lineTwoEnd = expected.find("\r\n", lineTwoEnd + 1);
  expected.insert(lineTwoEnd, "🙇");
  EXPECT_TRUE(*saved == expected);
  EXPECT_FALSE(window->MotionEdited());
}

TEST_F(MainWindowEditsTest, SaveAsIntoTheRobotFolderListsTheNewFileAtItsPlace) {
  TypeAtEnd(QStringLiteral("S5"));
  chooser.Answer({"/robot/b2.msf"});
  Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(chooser.asked().size(), 1u);
  // Text that has a file starts the dialog at that file's path, not just at its folder.
  EXPECT_EQ(chooser.asked()[0].start, "/robot/a.msf");
  EXPECT_EQ(files.FileContent("/robot/b2.msf"), "0+10\r\nS5\r\n");
  EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\n");
  // b2.msf sorts after b.msf because "." comes before "2", so it takes position 2 and moves c.msf
  // to 3.
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.msf", "b.msf", "b2.msf", "c.msf"}));
  EXPECT_EQ(motionList()->Position(), 2);
  EXPECT_EQ(window->MotionFile(), "/robot/b2.msf");
  EXPECT_FALSE(window->MotionEdited());
  // The new entry loads its file like every other.
  motionList()->Select(3);
  // Leaving the entry and coming back makes the window read the new file from the disk, so this
  // checks the entry's path and not only its label. Nothing is edited, so no question interrupts.
  motionList()->Select(2);
  EXPECT_EQ(window->MotionText(), "0+10\r\nS5\r\n");
}

TEST_F(MainWindowEditsTest, SaveAsElsewhereLeavesTheListWithoutASelection) {
  files.AddFolder("/home/user");
  chooser.Answer({"/home/user/copy.msf"});
  Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(files.FileContent("/home/user/copy.msf"), "0+10\r\n");
  EXPECT_EQ(motionList()->Count(), 3);
  // No listed entry is the motion box's file any more, so leaving a.msf selected would name the
  // wrong file.
  EXPECT_EQ(motionList()->Position(), -1);
  EXPECT_EQ(window->MotionFile(), "/home/user/copy.msf");
  // Ctrl+S now writes to the new file.
  TypeAtEnd(QStringLiteral("E"));
  Keys(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(files.FileContent("/home/user/copy.msf"), "0+10\r\nE\r\n");
  EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\n");
}

TEST_F(MainWindowEditsTest, ACancelledSaveAsWritesNothing) {
  TypeAtEnd(QStringLiteral("S5"));
  // No answer was scripted for the chooser, which is how these tests cancel a dialog.
  Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(chooser.asked().size(), 1u);
  EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\n");
  EXPECT_TRUE(window->MotionEdited());
  EXPECT_EQ(window->MotionFile(), "/robot/a.msf");
}

// Every save writes the box and then the lines past the 256th as the file held them when it was
// loaded: a box longer than 256 lines does not take their place, and a shorter one loses none.
TEST_F(MainWindowEditsTest, ThreeSavesInARowWriteTheBoxAndTheLinesPast256ItWasLoadedWith) {
  const std::string original = MotionFile("おじぎ", 300, TextEncoding::kShiftJis);
  // Cut from the end of the original bytes by length, then compared with the separately built
  // lines, so a mistake in either helper shows up before the saves are judged.
  const std::string tail = original.substr(original.size() - TailOf300().size());
  ASSERT_EQ(tail, TailOf300());
  ChooseNewMotion("long.msf", original);
  // Saves and expects the file to be the box's text, completed with a final line end, followed by
  // the tail from loading. boxLines guards the setup: if the editing steps gave another number of
  // lines, the comparison would test something else.
  const auto saveAndCompare = [&](const std::string& step, std::size_t boxLines) {
    Keys(Qt::Key_S, Qt::ControlModifier);
    std::string box = window->MotionText();
    if (!box.ends_with("\r\n")) box += "\r\n";
    ASSERT_EQ(std::count(box.begin(), box.end(), '\n'), static_cast<long>(boxLines)) << step;
    EXPECT_TRUE(files.FileContent("/robot/long.msf") ==
                EncodeFileText(box, TextEncoding::kShiftJis) + tail)
        << step;
    EXPECT_FALSE(window->MotionEdited()) << step;
  };
  // The loaded text ends in a line end, so the 40 typed lines follow the 256 loaded ones and make
  // 296. With the 44 lines of the tail the file then has 340. Dropping the tail's first 40 lines
  // because the box grew would be the mistake to catch.
  for (int line = 0; line < 40; ++line) {
    TypeAtEnd(QStringLiteral("W1"));
    Keys(Qt::Key_Return, Qt::NoModifier);
  }
  saveAndCompare("296 lines", 296);

  QTextCursor cursor(motionBox()->document()->findBlockByNumber(100));
  // Selects from the start of block 100 to the end, so blocks 0 to 99 remain as 100 lines with an
  // empty block after them.
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  // The cursor above is a separate object. The Delete key acts on the widget's own selection, so
  // the cursor has to be handed to the widget first.
  motionBox()->setTextCursor(cursor);
  Keys(Qt::Key_Delete, Qt::NoModifier);
  saveAndCompare("100 lines", 100);

  // Goes onto the empty last line and has no line end of its own, so the saved box has 101 lines.
  TypeAtEnd(QStringLiteral("E"));
  saveAndCompare("101 lines", 101);
  // The window's own saves change the file on the disk too. They must not be taken for another
  // program's change at the next save.
  EXPECT_TRUE(Questions().empty());
}

struct ChangedOnDiskCase {
  const char* name;
  // The position of the chosen answer in kChangedOnDiskAnswers: 0, 1 or 2.
  int answer;  // 上書き, 読み込み直す, キャンセル
};

class MainWindowChangedOnDisk : public MainWindowEditsTest,
                                public testing::WithParamInterface<ChangedOnDiskCase> {};

// Another program rewrote the file after it was loaded: Ctrl+S asks, and merges nothing.
TEST_P(MainWindowChangedOnDisk, CtrlSAsksAndDoesWhatTheUserAnswers) {
  const std::string original = MotionFile("おじぎ", 300, TextEncoding::kShiftJis);
  ChooseNewMotion("long.msf", original);
  TypeAtEnd(QStringLiteral("S5"));
  const std::string edited = window->MotionText();
  // Differs from the loaded motion in title and length, so the checks can tell whose first lines
  // and whose tail ended up in the file.
  const std::string theirs = MotionFile("他のプログラム", 400, TextEncoding::kShiftJis);
  files.AddFile("/robot/long.msf", theirs);
  messages.AnswerQuestions({GetParam().answer});

  Keys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "「long.msf」は他のプログラムで変更されています。");
  EXPECT_EQ(messages.shown()[0].title, "ファイルの変更");
  EXPECT_EQ(messages.shown()[0].choices,
            (std::vector<std::string>{"上書き", "読み込み直す", "キャンセル"}));
  switch (GetParam().answer) {
    case 0:
      // Overwriting writes the box and the 44 lines kept from the load. None of the other
      // program's 144 lines past the 256th may slip in.
      EXPECT_TRUE(files.FileContent("/robot/long.msf") ==
                  EncodeFileText(edited + "\r\n", TextEncoding::kShiftJis) + TailOf300());
      EXPECT_FALSE(window->MotionEdited());
      break;
    case 1: {
      EXPECT_TRUE(files.FileContent("/robot/long.msf") == theirs);
      const std::string reloaded = window->MotionText();
      EXPECT_TRUE(reloaded.starts_with(";他のプログラム\r\n"));
      EXPECT_EQ(std::count(reloaded.begin(), reloaded.end(), '\n'), 256);
      EXPECT_FALSE(window->MotionEdited());
      // The next save keeps their lines past the 256th, without another question.
      TypeAtEnd(QStringLiteral("E"));
      Keys(Qt::Key_S, Qt::ControlModifier);
      // Still only the first question: loading again also renewed what the window knows of the
      // file's state, so this save finds no outside change.
      EXPECT_EQ(messages.shown().size(), 1u);
      // Encoding the 256 reloaded lines gives the length of the loaded part in bytes, and whatever
      // follows it in their file is the tail that must be kept.
      EXPECT_TRUE(files.FileContent("/robot/long.msf") ==
                  EncodeFileText(window->MotionText() + "\r\n", TextEncoding::kShiftJis) +
                      theirs.substr(EncodeFileText(reloaded, TextEncoding::kShiftJis).size()));
      break;
    }
    default:
      // Cancel leaves both versions alone: theirs on the disk and the edited one in the box.
      EXPECT_TRUE(files.FileContent("/robot/long.msf") == theirs);
      EXPECT_EQ(window->MotionText(), edited);
      EXPECT_TRUE(window->MotionEdited());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, MainWindowChangedOnDisk,
                         testing::Values(ChangedOnDiskCase{"Overwrite", 0},
                                         ChangedOnDiskCase{"LoadAgain", 1},
                                         ChangedOnDiskCase{"Cancel", 2}),
                         [](const testing::TestParamInfo<ChangedOnDiskCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MainWindowEditsTest, AReadOnlyFileIsLeftAloneAndSaveAsIsOffered) {
  files.MakeReadOnly("/robot/a.msf");
  TypeAtEnd(QStringLiteral("S5"));
  // One answer for each of the two presses of Ctrl+S below, used in that order.
  messages.AnswerQuestions({1, 0});  // キャンセル, then 名前を付けて保存…
  Keys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text,
            "「a.msf」は読み取り専用のため、上書きできません。\r\n名前を付けて保存しますか？");
  EXPECT_EQ(messages.shown()[0].title, "読み取り専用");
  EXPECT_EQ(messages.shown()[0].choices,
            (std::vector<std::string>{"名前を付けて保存…", "キャンセル"}));
  // Cancelling the question must end the save there, without opening the save dialog.
  EXPECT_TRUE(chooser.asked().empty());
  EXPECT_TRUE(window->MotionEdited());

  chooser.Answer({"/robot/a2.msf"});
  Keys(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(chooser.asked().size(), 1u);
  EXPECT_EQ(chooser.asked()[0].title, "名前を付けて保存");
  EXPECT_EQ(files.FileContent("/robot/a2.msf"), "0+10\r\nS5\r\n");
  EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\n");
  // The new file replaces the read-only one as the motion box's file, so the next Ctrl+S goes to
  // it.
  EXPECT_EQ(window->MotionFile(), "/robot/a2.msf");
  EXPECT_FALSE(window->MotionEdited());
}

// The save at the question before a drop happens before the folder is taken in, which happens
// once; a file saved into that folder is listed.
TEST_F(MainWindowEditsTest, SavingAtTheQuestionBeforeADropTakesTheFolderInOnce) {
  TypeAtEnd(QStringLiteral("S5"));
  messages.AnswerQuestions({0});
  // ListCount grows with each listing of a folder, so the difference across the drop shows how
  // often the folder was read. Listing before the save would miss a newly written file, and
  // listing twice would be needless work.
  int listings = files.ListCount();
  window->TakeInDroppedFolder({QStringLiteral("/robot")});
  EXPECT_EQ(files.ListCount(), listings + 1);
  EXPECT_EQ(files.FileContent("/robot/a.msf"), "0+10\r\nS5\r\n");
  // The final CR LF was not in the box before the drop, so its presence shows that the motion was
  // loaded again from the saved file.
  EXPECT_EQ(window->MotionText(), "0+10\r\nS5\r\n");

  window->SetMotionText("");
  TypeAtEnd(QStringLiteral(";new"));
  messages.AnswerQuestions({0});
  chooser.Answer({"/robot/aa.msf"});
  listings = files.ListCount();
  window->TakeInDroppedFolder({QStringLiteral("/robot")});
  EXPECT_EQ(files.ListCount(), listings + 1);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.msf", "aa.msf", "b.msf", "c.msf"}));
  // A drop selects the first entry, not the file just saved at the question, so the box shows
  // a.msf and aa.msf is only listed.
  EXPECT_EQ(motionList()->Position(), 0);
  EXPECT_EQ(window->MotionText(), "0+10\r\nS5\r\n");
  motionList()->Select(1);
  EXPECT_EQ(window->MotionText(), ";new\r\n");
}

// --- What the window shows of the motion's state ---------------------------------------------

TEST_F(MainWindowEditsTest, TheTitleMarksUnsavedEditsAndNamesTheFileJustSaved) {
  EXPECT_EQ(ShownTitle(), "Kanbelo Arduino Converter");
  TypeAtEnd(QStringLiteral("S5"));
  EXPECT_EQ(ShownTitle(), "Kanbelo Arduino Converter*");
  Keys(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ShownTitle(), "Kanbelo Arduino Converter - 「a.msf」を保存しました");
  TypeAtEnd(QStringLiteral("E"));
  EXPECT_EQ(ShownTitle(), "Kanbelo Arduino Converter*");
  QTest::keyClick(motionBox(), Qt::Key_Z, Qt::ControlModifier);
  // Undoing returns the text to what was saved, but the notice of the save does not come back: the
  // edit ended it.
  EXPECT_EQ(ShownTitle(), "Kanbelo Arduino Converter");
  Keys(Qt::Key_S, Qt::ControlModifier);
  motionList()->setFocus();
  QTest::keyClick(motionList(), Qt::Key_Down);
  EXPECT_EQ(window->MotionText(), "0+20\r\n");
  // Loading another motion ends the notice as well, since the file it named is no longer the one
  // shown.
  EXPECT_EQ(ShownTitle(), "Kanbelo Arduino Converter");
  // Save As names the new file, whatever its name holds.
  chooser.Answer({"/robot/b[*].msf"});
  Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  // In a Qt window title [*] is the placeholder for the modified mark. A file name that contains
  // it must be escaped, or these characters would disappear from the title.
  EXPECT_EQ(ShownTitle(), "Kanbelo Arduino Converter - 「b[*].msf」を保存しました");
}

TEST_F(MainWindowEditsTest, TheResultIsMarkedOnceTheMotionChangedSinceItsConversion) {
  auto* mark = window->findChild<QLabel*>(QStringLiteral("staleResultMark"));
  ASSERT_NE(mark, nullptr);
  auto* resultBox = window->findChild<QPlainTextEdit*>(QStringLiteral("resultBox"));
  const std::string converted = Converted();
  EXPECT_FALSE(window->ResultIsStale());
  EXPECT_FALSE(mark->isVisible());

  TypeAtEnd(QStringLiteral("S5"));
  EXPECT_TRUE(window->ResultIsStale());
  EXPECT_TRUE(mark->isVisible());
  // Both rectangles can be compared because the mark and the viewport are placed relative to the
  // result box. A mark outside the viewport would be cut off or cover the frame or scroll bars.
  EXPECT_TRUE(resultBox->viewport()->geometry().contains(mark->geometry()));
  EXPECT_EQ(mark->text(), "古い変換結果");
  EXPECT_EQ(window->ResultText(), converted);  // kept as it was
  QTest::keyClick(motionBox(), Qt::Key_Z, Qt::ControlModifier);
  // The box again holds the very script that was converted, so the mark goes away without a new
  // conversion.
  EXPECT_FALSE(window->ResultIsStale());

  // Another motion loaded since.
  motionList()->setFocus();
  QTest::keyClick(motionList(), Qt::Key_Down);
  // Here the text is unedited, but it comes from a later load than the converted one.
  EXPECT_TRUE(window->ResultIsStale());
  EXPECT_EQ(window->ResultText(), converted);
  Converted();
  EXPECT_FALSE(window->ResultIsStale());

  // Saved under another name, it is still the motion converted.
  chooser.Answer({"/robot/b2.msf"});
  Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  // Saving under another name changes the motion's file but neither its text nor its load, so the
  // result still belongs to it.
  EXPECT_FALSE(window->ResultIsStale());

  // Nothing to mark without a conversion's result.
  window->ClearResult();
  TypeAtEnd(QStringLiteral("S5"));
  EXPECT_FALSE(window->ResultIsStale());
  window->SetResultText("typed");
  // Text put into the result box directly is no conversion, so there is no motion it could be out
  // of date with.
  EXPECT_FALSE(window->ResultIsStale());
}

// --- Opening a folder or a file without a drop ------------------------------------------------

TEST_F(MainWindowEditsTest, CtrlOTakesTheChosenFolderInAsADropDoes) {
  chooser.Answer({"/other"});
  Keys(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(chooser.asked().size(), 1u);
  EXPECT_TRUE(chooser.asked()[0].folder);
  EXPECT_EQ(chooser.asked()[0].title, "モーションスクリプトのフォルダを開く");
  EXPECT_EQ(chooser.asked()[0].start, "/robot");
  EXPECT_EQ(window->MotionText(), "0+40\r\n");
  // The same script as /robot's first motion, now converted with /other's calibration. The
  // expected text is computed directly with kOtherRobot, which shows that the folder brought its
  // calibration along.
  window->SetMotionText("0+10\r\n");
  EXPECT_EQ(Converted(),
            WriteResultText(ConvertMotion("0+10\r\n", kOtherRobot), ConversionMode::kWired));
  // Cancelled, the chooser changes nothing.
  Keys(Qt::Key_O, Qt::ControlModifier);
  // The second chooser had no answer left and so was cancelled; the list still shows /other's
  // motion.
  EXPECT_EQ(chooser.asked().size(), 2u);
  EXPECT_EQ(motionList()->currentText(), "x.msf");
}

TEST_F(MainWindowEditsTest, EnterOnTheDropTargetOpensTheFolderChooser) {
  auto* target = window->findChild<QWidget*>(QStringLiteral("dropTarget"));
  // The drop target must accept the keyboard focus, so that a folder can be opened without a
  // mouse.
  target->setFocus();
  chooser.Answer({"/other"});
  QTest::keyClick(target, Qt::Key_Return);
  ASSERT_EQ(chooser.asked().size(), 1u);
  EXPECT_TRUE(chooser.asked()[0].folder);
  EXPECT_EQ(window->MotionText(), "0+40\r\n");
}

TEST_F(MainWindowEditsTest, ChoosingAFolderThatIsNoneShowsTheDropsMessage) {
  chooser.Answer({"/nowhere"});
  Keys(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(messages.shown().size(), 1u);
  // The message carries no path here; only a path from the command line is put in front of it.
  EXPECT_EQ(messages.shown()[0].text, "有効なフォルダを指定してください。");
}

TEST_F(MainWindowEditsTest, APathFromTheCommandLineThatIsNoFolderIsNamedInTheMessage) {
  // An absolute and a relative path. The window makes the path absolute before using it, yet the
  // message must repeat it as given, which only the relative one can show.
  for (const std::string path : {"/missing/folder", "relative/missing"}) {
    SCOPED_TRACE(path);
    // Both paths run against the same window, so the count is taken anew each time to expect
    // exactly one more message.
    const std::size_t before = messages.shown().size();
    window->OpenPath(path);
    ASSERT_EQ(messages.shown().size(), before + 1);
    EXPECT_EQ(messages.shown().back().text, path + ": 有効なフォルダを指定してください。");
    EXPECT_EQ(messages.shown().back().title, "エラー");
  }
}

struct OpenCase {
  const char* name;
  std::string path;
  std::string chosen;  // the list's entry afterwards
  std::string motion;
};

class MainWindowOpenPath : public MainWindowEditsTest,
                           public testing::WithParamInterface<OpenCase> {};

TEST_P(MainWindowOpenPath, TakesInTheFolderAndChoosesTheFile) {
  // A file that exists in the folder but is no motion. It must not be listed, so the count stays
  // 3, and opening it falls back to the first entry without an error message.
  files.AddFile("/robot/notes.txt", "not a motion\r\n");
  window->OpenPath(GetParam().path);
  EXPECT_EQ(motionList()->Count(), 3);
  EXPECT_EQ(motionList()->currentText().toStdString(), GetParam().chosen);
  EXPECT_EQ(window->MotionText(), GetParam().motion);
  EXPECT_TRUE(messages.shown().empty());
}

// A folder, with or without a final slash, selects its first motion. A file selects itself even
// when spelled with detours: /robot/../robot/./b.msf has to be matched with the entry
// /robot/b.msf.
INSTANTIATE_TEST_SUITE_P(
    Paths, MainWindowOpenPath,
    testing::Values(OpenCase{"Folder", "/robot", "a.msf", "0+10\r\n"},
                    OpenCase{"FolderWithASlash", "/robot/", "a.msf", "0+10\r\n"},
                    OpenCase{"File", "/robot/c.msf", "c.msf", "0+30\r\n"},
                    OpenCase{"FileSpelledOtherwise", "/robot/../robot/./b.msf", "b.msf",
                             "0+20\r\n"},
                    OpenCase{"FileTheListDoesNotHold", "/robot/notes.txt", "a.msf", "0+10\r\n"}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kanbelogen
