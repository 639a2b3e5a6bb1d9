/*
 * Drives the main window through simulated clicks, keystrokes and folder drops, and checks what
 * the user would then see. Each test gets a fresh fixture that owns a scripted message service, an
 * in-memory file system and the window wired to both, so message boxes are answered and files read
 * without a real dialog or disk. A typical test takes in a robot folder for its calibration, fills
 * the motion box, presses a button and compares the result text. Expected results are either
 * literal text for one worked example or the output of calling the converter directly, which shows
 * that the window passed on the right motion, calibration and mode.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QWindow>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "robot/fake_file_system.h"
#include "sketch/sketch_writer.h"
#include "ui/choice_list.h"
#include "ui/robot_folder_for_test.h"
#include "ui/scripted_message_service.h"
#include "ui/shown_text.h"
#include "ui/text_box.h"
#include "ui/window_icon.h"

namespace kanbelogen {
namespace {

using Shown = ScriptedMessageService::Shown;

/// The robot of the worked example: channel 1 has home 100 and turns the other way, every other
/// channel has home 90.
RobotCalibration WorkedExampleCalibration() {
  // Home and direction are text, not numbers. Channels count from 0, so channel 1 is the second
  // one. A channel with home 90 and direction "+" turns a script value of +20 into 90 + 20 = 110,
  // the value the first table row below holds for channel 0.
  RobotCalibration calibration;
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel] = channel == 1 ? "100" : "90";
    calibration.direction[channel] = channel == 1 ? "-" : "+";
  }
  return calibration;
}

// Each line covers one rule. W500 becomes the 500 ms delay between the poses, and D2=0 changes
// output 2 while output 0 keeps its 1 from the line before. The line after E must leave no trace:
// 5+10 would give channel 5 the value 100, yet it stays 0 in both pose rows.
const std::vector<std::string> kWorkedExampleLines{
    ";Wave", "S10", "0+20,1+30", "W500", "1-100,3+5", "D0=1,D2=1", "D2=0", "E", "5+10"};

// Byte-exact, with CRLF line ends. The second row still has 110 for channel 0 although its script
// line names only channels 1 and 3, so a pose carries over the values it doesn't mention. Channel
// 3 gets 90 + 5 = 95, and channels that no line has named yet stay 0.
const std::string kWorkedExampleTables =
    "\r\n"
    "//Wave\r\n"
    "\r\n"
    "//制御用 データコード\r\n"
    "byte Datas[2][27] = {\r\n"
    "{253,26,6,1,9,110,91,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,254},\r\n"
    "{253,26,6,1,9,110,220,0,95,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,254},\r\n"
    "} ;\r\n"
    "//制御用 データコード(デジタルアウト用)\r\n"
    "byte DGDatas[2][9] = {\r\n"
    "{253,8,7,1,0,1,0,254},\r\n"
    "{253,8,7,1,0,0,0,254},\r\n"
    "} ;";

// This block doesn't depend on the poses: the malformed line test below expects it unchanged
// although no pose was converted there. A motion that ends without anything to play gives no
// header at all.
const std::string kWirelessHeader =
    "\r\n"
    "//無線用 ヘッダーコード\r\n"
    "byte m0[14]={15,90,39,19,0,255,255,255,255,255,255,255,255};\r\n"
    "byte m1[14]={15,90,39,19,1,255,255,255,255,255,255,255,255};\r\n"
    "byte m2[14]={15,90,39,19,2,255,255,255,255,255,255,255,255};\r\n"
    "//無線用 ヘッダーコード(デジタルアウト用)\r\n"
    "byte DGm0[14]={15,90,21,19,3,255,255,255,255,255,255,255,255};\r\n"
    "byte DGm1[14]={15,90,21,19,4,255,255,255,255,255,255,255,255};\r\n"
    "byte DGm2[14]={15,90,21,19,5,255,255,255,255,255,255,255,255};\r\n";

// Pose 0 waits 70 / 2 * 15 = 525 at speed code 9; pose 1 travels 129 on channel 1:
// 129 / 2 * 15 = 967.5, even 968.
const std::string kWiredPlayback =
    "\r\n\r\n"
    "Serial.write(Datas[0],26);\r\n"
    "delay(525);\r\n"
    "delay(500); //タイマー\r\n"
    "Serial.write(Datas[1],26);\r\n"
    "delay(968);\r\n"
    "Serial.write(DGDatas[0],8);\r\n"
    "delay(1);\r\n"
    "Serial.write(DGDatas[1],8);\r\n"
    "delay(1);\r\n";

// The steps and delays are those of the wired playback. The one difference is that a header write
// goes before each table row: m0 and m1 before the two poses, DGm0 and DGm1 before the two digital
// rows.
const std::string kWirelessPlayback =
    "\r\n\r\n"
    "Serial.write(m0,13);\r\n"
    "Serial.write(Datas[0],26);\r\n"
    "delay(525);\r\n"
    "delay(500); //タイマー\r\n"
    "Serial.write(m1,13);\r\n"
    "Serial.write(Datas[1],26);\r\n"
    "delay(968);\r\n"
    "Serial.write(DGm0,13);\r\n"
    "Serial.write(DGDatas[0],8);\r\n"
    "delay(1);\r\n"
    "Serial.write(DGm1,13);\r\n"
    "Serial.write(DGDatas[1],8);\r\n"
    "delay(1);\r\n";

// Puts CRLF between the lines and none after the last, which is the form in which MotionText gives
// back typed lines. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (at > 0) text += "\r\n";
    text += lines[at];
  }
  return text;
}

// The members are public because the parameterised cases further down hold lambdas that look into
// the fixture from outside the class.
class MainWindowTest : public testing::Test {
 public:
  template <typename T = QWidget>
  T* Find(const char* name) {
    // A wrong name and a wrong type both end in null here. The failure is recorded with EXPECT
    // because googletest's ASSERT macros work only in functions that return void, so the test runs
    // on with the null pointer and has to assert on it before using it.
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QPlainTextEdit* Box(const char* name) { return Find<QPlainTextEdit>(name); }
  // QTest hands the event straight to the button, so tests that don't care about focus or
  // visibility can click without showing the window first.
  void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }

  // Needed before any test that relies on keyboard focus, since QApplication::focusWidget() is
  // null while no window of the application is active. The ASSERT leaves only this helper, not the
  // test that called it.
  void ShowActive() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  /// Types the lines into the motion box as the user would, Enter between them.
  void TypeMotion(const std::vector<std::string>& lines) {
    // Return is pressed between lines but not after the last one, so the box ends up holding
    // exactly Joined(lines) without an empty line at the end.
    QPlainTextEdit* motion = Box("motionBox");
    motion->setFocus();
    for (std::size_t at = 0; at < lines.size(); ++at) {
      if (at > 0) QTest::keyClick(motion, Qt::Key_Return);
      QTest::keyClicks(motion, QString::fromStdString(lines[at]));
    }
  }

  /// Drops a robot folder with calibration and the motion files (name, text) on the window.
  void TakeInRobot(const RobotCalibration& calibration,
                   const std::vector<std::pair<std::string, std::string>>& motions = {}) {
    // The folder has to be in the fake file system before the window is told of the drop, because
    // the window reads it during that call. The test calls the window's drop handling directly
    // instead of building a drag event.
    AddRobotFolder(files, "/robot", calibration, motions);
    window.TakeInDroppedFolder({QStringLiteral("/robot")});
  }

  // The window is declared last on purpose. Members are built in declaration order and destroyed
  // in reverse, so the message service and the file system exist before the window that is given
  // them and outlive it.
  ScriptedMessageService messages;
  FakeFileSystem files;
  MainWindow window{messages, files};
};

TEST_F(MainWindowTest, HasItsTitleAFixedClientAreaAndOnlyACloseBox) {
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(window.minimumSize(), QSize(816, 527));
  EXPECT_EQ(window.maximumSize(), QSize(816, 527));
  ShowActive();
  // The title is read from the native window, which exists only once the window has been shown.
  EXPECT_EQ(window.windowHandle()->title(), "Kanbelo Arduino Converter");
  EXPECT_EQ(window.size(), QSize(816, 527));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(MainWindowTest, CarriesItsIconOf64By64PixelsIn256Colours) {
  WindowIcon();  // registers the resource
  const QImage icon(kWindowIconPath);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(64, 64));
  EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
  EXPECT_LE(icon.colorCount(), 256);
  EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(64, 64)));
}

/// The window's controls as they stand in its client area.
const std::vector<const char*> kControls{
    "resultBox",   "dropTarget",         "motionListCaption",    "motionList",
    "motionBox",   "arrowLabel",         "exitButton",           "copyButton",
    "clearButton", "wiredConvertButton", "wirelessConvertButton"};

TEST_F(MainWindowTest, EveryControlStandsInsideTheWindowAndNoneCoversAnother) {
  ShowActive();
  const QRect client(QPoint(0, 0), window.size());
  for (const char* name : kControls) {
    QWidget* control = Find(name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &window) << name;
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_FALSE(control->geometry().isEmpty()) << name;
    EXPECT_TRUE(client.contains(control->geometry())) << name;
  }
  // Compares each unordered pair once: 11 controls make 55 pairs, of which one is skipped.
  for (std::size_t a = 0; a < kControls.size(); ++a) {
    for (std::size_t b = a + 1; b < kControls.size(); ++b) {
      // The name follows the order of kControls, so the exception below matches only while the
      // caption comes before the list there.
      const std::string pair = std::string(kControls[a]) + " and " + kControls[b];
      // The list stands over the end of its caption, as the next test shows.
      if (pair == "motionListCaption and motionList") continue;
      EXPECT_FALSE(Find(kControls[a])->geometry().intersects(Find(kControls[b])->geometry()))
          << pair;
    }
  }
}

TEST_F(MainWindowTest, TheResultLiesLeftOfTheArrowAndTheMotionItsRightColumnTopDown) {
  // The controls share the window as their parent, so their geometries are in the same
  // coordinates. QRect::right() and bottom() name the last pixel inside the rectangle, so a strict
  // comparison means that not even one pixel is shared.
  const QRect result = Find("resultBox")->geometry();
  const QRect arrow = Find("arrowLabel")->geometry();
  const QRect drop = Find("dropTarget")->geometry();
  const QRect list = Find("motionList")->geometry();
  const QRect motion = Find("motionBox")->geometry();
  EXPECT_LT(result.right(), arrow.left());
  EXPECT_LT(arrow.right(), motion.left());
  // The arrow points from the motion box to the result box, at the height of both.
  EXPECT_GT(arrow.top(), motion.top());
  EXPECT_LT(arrow.bottom(), motion.bottom());
  EXPECT_GT(arrow.top(), result.top());
  EXPECT_LT(arrow.bottom(), result.bottom());
  EXPECT_LT(drop.bottom(), list.top());
  EXPECT_LT(list.bottom(), motion.top());
  EXPECT_EQ(drop.left(), motion.left());
  EXPECT_EQ(drop.right(), motion.right());
  EXPECT_EQ(Find("motionListCaption")->geometry().left(), motion.left());
  EXPECT_EQ(list.right(), motion.right());
}

TEST_F(MainWindowTest, TheButtonsStandInOneRowUnderTheBoxesEachWideEnoughForItsText) {
  ShowActive();
  const std::vector<const char*> row{"exitButton", "copyButton", "clearButton",
                                     "wiredConvertButton", "wirelessConvertButton"};
  const int boxesBottom =
      std::max(Find("resultBox")->geometry().bottom(), Find("motionBox")->geometry().bottom());
  // Starts left of the client area so that the first button may stand at 0; after that it holds
  // the right edge of the button just checked.
  int left = -1;
  for (const char* name : row) {
    auto* button = Find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    const QRect place = button->geometry();
    EXPECT_GT(place.top(), boxesBottom) << name;
    EXPECT_EQ(place.top(), Find(row.front())->geometry().top()) << name;
    EXPECT_EQ(place.height(), Find(row.front())->geometry().height()) << name;
    EXPECT_GT(place.left(), left) << name << " stands right of the button before it";
    left = place.right();
    // The 8 pixels are room for the button's frame and margins beside the text.
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), place.width() - 8)
        << name << ": its text \"" << button->text().toStdString() << "\" is cut";
    EXPECT_LE(button->fontMetrics().height(), place.height()) << name;
  }
}

TEST_F(MainWindowTest, TheMotionListLiesAboveTheEndOfItsCaption) {
  QWidget* combo = Find("motionList");
  // 8820 to 8895 twips across, where both stand.
  const QPoint overlap(590, 62);
  ASSERT_TRUE(Find("motionListCaption")->geometry().contains(overlap));
  QWidget* top = window.childAt(overlap);
  ASSERT_NE(top, nullptr);
  // childAt returns the innermost widget at the point, which may be a part inside the list and not
  // the list itself.
  EXPECT_TRUE(top == combo || combo->isAncestorOf(top));
}

// What one control should show. A null text means that the text isn't compared, as for the drop
// target, whose prompt has a test of its own; an empty text is compared.
struct ControlFace {
  const char* name;
  const char* text;
  int pointSize;
  bool bold;
};

// Knows only buttons and labels. Any other widget gives a null QString, which compares equal to
// "", so the empty texts of the boxes and the list below say nothing about their content.
QString TextOf(QWidget* control) {
  if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  return {};
}

TEST_F(MainWindowTest, EachControlShowsItsTextInAJapaneseGothicFont) {
  const std::vector<ControlFace> faces{
      {"motionListCaption", "msfファイルの選択：", 9, false},
      {"arrowLabel", "←", 18, true},
      {"exitButton", "終了", 9, false},
      {"copyButton", "クリップボードにコピー", 9, false},
      {"clearButton", "消去", 9, false},
      {"wiredConvertButton", "有線モードで変換", 9, false},
      {"wirelessConvertButton", "無線モードで変換", 9, false},
      {"resultBox", "", 9, false},
      {"motionBox", "", 9, false},
      {"motionList", "", 9, false},
      {"dropTarget", nullptr, 9, false},
  };
  // The Windows face first, then the Japanese gothics of Linux and macOS.
  const QStringList japaneseGothics{"ＭＳ ゴシック",
                                    "MS Gothic",
                                    "Noto Sans Mono CJK JP",
                                    "Noto Sans CJK JP",
                                    "IPAGothic",
                                    "Hiragino Kaku Gothic ProN",
                                    "Osaka"};
  // The expected family depends on the machine: the first name in the list that is installed,
  // whatever others follow it.
  QString firstInstalled;
  for (const QString& family : japaneseGothics) {
    if (QFontDatabase::hasFamily(family)) {
      firstInstalled = family;
      break;
    }
  }
  ASSERT_FALSE(firstInstalled.isEmpty()) << "no Japanese gothic font is installed";
  for (const ControlFace& face : faces) {
    SCOPED_TRACE(face.name);
    QWidget* control = Find(face.name);
    ASSERT_NE(control, nullptr);
    if (face.text != nullptr) {
      EXPECT_EQ(TextOf(control), QString::fromUtf8(face.text));
    }
    const QFont font = control->font();
    EXPECT_EQ(font.family(), firstInstalled);
    EXPECT_EQ(font.pointSize(), face.pointSize);
    EXPECT_EQ(font.bold(), face.bold);
    // QFont::family() only repeats the family that was asked for. QFontInfo tells which one Qt
    // really uses, so this line catches a silent substitute.
    EXPECT_EQ(QFontInfo(font).family(), firstInstalled);
  }
  // The mask drops the vertical bits, so only the horizontal part of the alignment is compared.
  EXPECT_EQ(Find<QLabel>("motionListCaption")->alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
  EXPECT_EQ(Find<QLabel>("arrowLabel")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(MainWindowTest, TheDropTargetShowsItsThreeLinePromptCentredOnLightGreen) {
  auto* prompt = Find<QLabel>("dropTarget");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(FromShownText(prompt->text()),
            "  \r\n"
            "ここに モーションスクリプトファイル[msf]の入っている\r\n"
            "フォルダをドラック＆ドロップしてください");
  EXPECT_TRUE(prompt->alignment().testFlag(Qt::AlignHCenter));
  EXPECT_EQ(prompt->frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(prompt->autoFillBackground());
  EXPECT_EQ(prompt->palette().color(QPalette::Window), QColor(192, 255, 192));
  // Drawn, the label shows its green and, on it, the prompt's dark text.
  const QImage drawn = prompt->grab().toImage();
  // A point near the corner, clear of the centred text.
  EXPECT_EQ(drawn.pixelColor(2, 2), QColor(192, 255, 192));
  // Counts pixel rows with at least one dark pixel, each row once thanks to the break. The green
  // itself has lightness (255 + 192) / 2 = 223, far above the limit of 100, so a label drawn
  // without its text would count 0 rows.
  int darkRows = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixelColor(x, y).lightness() < 100) {
        ++darkRows;
        break;
      }
    }
  }
  EXPECT_GT(darkRows, 12);
}

TEST_F(MainWindowTest, TheDropTargetAloneTakesDrops) {
  EXPECT_FALSE(window.acceptDrops());
  // The search also reaches inner parts such as the viewports of the text boxes. Qt's text edits
  // accept drops by default, so each has to be switched off or it would take a folder meant for
  // the target. The class name is printed because inner parts may have no object name.
  for (QWidget* control : window.findChildren<QWidget*>()) {
    const bool isTarget = control->objectName() == "dropTarget";
    EXPECT_EQ(control->acceptDrops(), isTarget)
        << control->metaObject()->className() << " " << control->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, OpensWithEverythingEmpty) {
  EXPECT_EQ(window.MotionText(), "");
  EXPECT_EQ(window.ResultText(), "");
  EXPECT_EQ(Find<ChoiceList>("motionList")->Count(), 0);
  // Position -1 stands for no entry chosen; the first entry is 0.
  EXPECT_EQ(Find<ChoiceList>("motionList")->Position(), -1);
  EXPECT_TRUE(messages.shown().empty());
  // No channel has a home position or a direction yet.
  window.SetMotionText(Joined(kWorkedExampleLines));
  // Converting without a robot is allowed and shows no message. The result has to equal a
  // conversion with a default RobotCalibration.
  Click("wiredConvertButton");
  EXPECT_EQ(window.ResultText(),
            WriteResultText(ConvertMotion(Joined(kWorkedExampleLines), RobotCalibration{}),
                            ConversionMode::kWired));
}

TEST_F(MainWindowTest, TheMotionListHasTheFocusAtStartAndTabWalksTheFocusOrder) {
  ShowActive();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "motionList");
  std::vector<std::string> walked;
  // Nine steps for nine stops: the last one lands on the motion list again, which shows that the
  // order closes into a ring. Each key goes to whatever has the focus at that moment.
  for (int step = 0; step < 9; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"copyButton", "clearButton", "wiredConvertButton",
                                              "wirelessConvertButton", "resultBox", "motionBox",
                                              "exitButton", "dropTarget", "motionList"}));
  // Tab left the text boxes without typing into them.
  EXPECT_EQ(window.ResultText(), "");
  EXPECT_EQ(window.MotionText(), "");
}

struct ModeCase {
  const char* name;
  const char* button;
  std::string expected;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ModeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ModeCase& mode, std::ostream* out) {
  *out << mode.name;
}

class MainWindowConversion : public MainWindowTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(MainWindowConversion, ConvertsTheTypedWorkedExample) {
  TakeInRobot(WorkedExampleCalibration());
  ShowActive();
  TypeMotion(kWorkedExampleLines);
  ASSERT_EQ(window.MotionText(), Joined(kWorkedExampleLines));
  Click(GetParam().button);
  EXPECT_EQ(window.ResultText(), GetParam().expected);
  EXPECT_TRUE(messages.shown().empty());
}

// The last argument turns each case's name into a part of the test's name, so the names must be
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Modes, MainWindowConversion,
    testing::Values(ModeCase{"Wired", "wiredConvertButton", kWorkedExampleTables + kWiredPlayback},
                    ModeCase{"Wireless", "wirelessConvertButton",
                             kWirelessHeader + kWorkedExampleTables + kWirelessPlayback}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AConversionUsesTheEditsOfTheMotionBox) {
  TakeInRobot(WorkedExampleCalibration());
  window.SetMotionText("0+20\r\nE");
  Click("wiredConvertButton");
  const std::string before = window.ResultText();
  EXPECT_EQ(before, WriteResultText(ConvertMotion("0+20\r\nE", WorkedExampleCalibration()),
                                    ConversionMode::kWired));
  // A separate cursor edits the document itself, so the box's own cursor and the focus play no
  // part.
  QTextCursor cursor(Box("motionBox")->document());
  // In "0+20" position 2 is just before the 2. Deleting that character and inserting 5 gives
  // "0+50".
  cursor.setPosition(2);
  cursor.deleteChar();
  cursor.insertText("5");  // 0+50
  Click("wiredConvertButton");
  EXPECT_EQ(window.ResultText(),
            WriteResultText(ConvertMotion("0+50\r\nE", WorkedExampleCalibration()),
                            ConversionMode::kWired));
  // Shows that the edit really matters to the output; otherwise a window that kept its first
  // result could pass.
  EXPECT_NE(window.ResultText(), before);
}

TEST_F(MainWindowTest, AConversionThatStopsEarlyEmptiesTheResult) {
  window.SetMotionText(Joined(kWorkedExampleLines));
  // A first result is needed so that the empty box at the end proves that the second conversion
  // replaced it.
  Click("wiredConvertButton");
  ASSERT_NE(window.ResultText(), "");
  // E comes before the only pose line, so nothing is playable. Then even the title comment and the
  // wireless header are left out, unlike a conversion stopped by a malformed line, which keeps
  // what it had written.
  window.SetMotionText(";nothing to play\r\nS10\r\nE\r\n0+20");
  Click("wirelessConvertButton");
  EXPECT_EQ(window.ResultText(), "");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, AMalformedLineIsReportedThenSelectedInTheMotionBox) {
  ShowActive();
  window.SetMotionText(";Wave\r\nS10\r\n0+20,5\r\nE");
  // Starts as true so that the check below also fails if the callback never runs.
  bool selectedWhileOpen = true;
  messages.WhileOpen(
      [&](const Shown&) { selectedWhileOpen = Box("motionBox")->textCursor().hasSelection(); });
  Click("wirelessConvertButton");

  ASSERT_EQ(messages.shown().size(), 1u);
  const Shown& box = messages.shown()[0];
  EXPECT_FALSE(box.notice);
  // The message counts lines from 0: the bad line is the third one and is reported as 2, the same
  // as its block number.
  EXPECT_EQ(box.text, "不適切な文字列を検出2行目 \r\n0+20,5");
  EXPECT_EQ(box.title, "エラー");
  EXPECT_EQ(box.buttons, MessageButtons::kOk);
  EXPECT_FALSE(selectedWhileOpen);

  QPlainTextEdit* motion = Box("motionBox");
  const QTextCursor cursor = motion->textCursor();
  EXPECT_EQ(cursor.selectedText(), "0+20,5");
  EXPECT_EQ(cursor.blockNumber(), 2);
  EXPECT_EQ(QApplication::focusWidget(), motion);
  // What was appended before the line stays: the header block and the title comment.
  EXPECT_EQ(window.ResultText(), kWirelessHeader + "\r\n//Wave\r\n");
  EXPECT_EQ(window.MotionText(), ";Wave\r\nS10\r\n0+20,5\r\nE");
}

TEST_F(MainWindowTest, AMalformedLineFarDownIsScrolledIntoView) {
  ShowActive();
  std::vector<std::string> lines(300, "0+20");
  lines[250] = "D9=x";
  lines.push_back("E");
  window.SetMotionText(Joined(lines));
  Click("wiredConvertButton");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, "不適切な文字列を検出250行目 \r\nD9=x");
  QPlainTextEdit* motion = Box("motionBox");
  EXPECT_EQ(motion->textCursor().selectedText(), "D9=x");
  EXPECT_GT(motion->verticalScrollBar()->value(), 0);
  // cursorRect() is in viewport coordinates, so it can be compared with the viewport's rectangle
  // directly.
  EXPECT_TRUE(motion->viewport()->rect().contains(motion->cursorRect()));
}

TEST_F(MainWindowTest, ClearEmptiesOnlyTheResult) {
  TakeInRobot(WorkedExampleCalibration(), {{"wave.msf", "S10\r\n"}});
  // Set after the drop, because taking in a folder loads its first motion file into the box and
  // would overwrite this text.
  window.SetMotionText(Joined(kWorkedExampleLines));
  Click("wiredConvertButton");
  const std::string converted = window.ResultText();
  ASSERT_NE(converted, "");
  Click("clearButton");
  EXPECT_EQ(window.ResultText(), "");
  EXPECT_EQ(window.MotionText(), Joined(kWorkedExampleLines));
  EXPECT_EQ(Find<ChoiceList>("motionList")->Count(), 1);
  EXPECT_EQ(Find<ChoiceList>("motionList")->Position(), 0);
  EXPECT_TRUE(messages.shown().empty());
  // The calibration stays: converting again gives the same result.
  Click("wiredConvertButton");
  EXPECT_EQ(window.ResultText(), converted);
}

TEST_F(MainWindowTest, CopyPutsTheWholeEditedResultAloneOnTheClipboardAndShowsTheNotice) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The old content has both HTML and plain text, so that the missing HTML later shows that the
  // copy replaced the clipboard's content as a whole. The clipboard takes ownership of the object,
  // so the test must not delete it.
  auto* before = new QMimeData;
  before->setHtml(QStringLiteral("<b>old</b>"));
  before->setText(QStringLiteral("old"));
  clipboard->setMimeData(before);

  window.SetMotionText(Joined(kWorkedExampleLines));
  Click("wiredConvertButton");
  QPlainTextEdit* result = Box("resultBox");
  QTextCursor cursor(result->document());
  cursor.movePosition(QTextCursor::End);
  // The added comment contains a no-break space, which Qt's toPlainText() turns into an ordinary
  // space. The clipboard must agree with ResultText() on that character too.
  cursor.insertText(QStringLiteral("// 手直し\xc2\xa0済み"));
  const std::string expected = window.ResultText();
  QString onClipboardWhileOpen;
  // Reads the clipboard while the notice is open, which proves that the text is already there when
  // the user is told so.
  messages.WhileOpen([&](const Shown&) { onClipboardWhileOpen = clipboard->text(); });

  Click("copyButton");
  EXPECT_EQ(clipboard->text().toStdString(), expected);
  EXPECT_FALSE(clipboard->mimeData()->hasHtml());
  EXPECT_EQ(onClipboardWhileOpen.toStdString(), expected);
  ASSERT_EQ(messages.shown().size(), 1u);
  const Shown& notice = messages.shown()[0];
  EXPECT_TRUE(notice.notice);
  EXPECT_EQ(notice.text, "変換データをクリップボードにコピーしました。");
  EXPECT_EQ(notice.title, "インフォメーション");
  EXPECT_EQ(notice.seconds, 1);
  EXPECT_EQ(window.ResultText(), expected);
}

TEST_F(MainWindowTest, CopyWithAnEmptyResultLeavesTheClipboardAloneAndShowsNothing) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("kept"));
  // Covers both ways to an empty result: before any conversion, and after one that produced
  // nothing.
  Click("copyButton");
  window.SetMotionText("E");
  Click("wiredConvertButton");  // converts to an empty result
  Click("copyButton");
  EXPECT_EQ(clipboard->text(), "kept");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, ExitWithoutAResultClosesAtOnce) {
  ShowActive();
  Click("exitButton");
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, ExitAfterClearClosesWithoutAQuestion) {
  ShowActive();
  window.SetMotionText(Joined(kWorkedExampleLines));
  Click("wiredConvertButton");
  // The question depends on what the result box holds at that moment, not on whether a conversion
  // has taken place.
  Click("clearButton");
  Click("exitButton");
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(messages.shown().empty());
}

// An answer of true stands for OK and false for Cancel; only Cancel keeps the window open.
struct ExitCase {
  const char* name;
  bool answer;
  bool staysOpen;
};

void PrintTo(const ExitCase& exit, std::ostream* out) {
  *out << exit.name;
}

class MainWindowExit : public MainWindowTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(MainWindowExit, ExitWithATypedResultAsksFirst) {
  ShowActive();
  Box("resultBox")->setFocus();
  // The text is typed by hand and never converted, so a result that the user wrote is guarded as
  // well.
  QTest::keyClicks(Box("resultBox"), QStringLiteral("Serial.write(Datas[0],26);"));
  // Has to be queued before the click, because the question is asked and answered while the click
  // is being handled.
  messages.Answer({GetParam().answer});
  Click("exitButton");
  ASSERT_EQ(messages.shown().size(), 1u);
  const Shown& question = messages.shown()[0];
  EXPECT_FALSE(question.notice);
  EXPECT_EQ(question.text, "変換コードは保存されません。本当に終了してもよろしいですか。");
  EXPECT_EQ(question.title, "ソフトウェアの終了");
  EXPECT_EQ(question.buttons, MessageButtons::kOkCancel);
  EXPECT_EQ(window.isVisible(), GetParam().staysOpen);
  EXPECT_EQ(window.ResultText(), "Serial.write(Datas[0],26);");
}

INSTANTIATE_TEST_SUITE_P(Answers, MainWindowExit,
                         testing::Values(ExitCase{"Ok", true, false},
                                         ExitCase{"Cancel", false, true}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MainWindowTest, TheCloseBoxClosesWithoutAQuestionEvenWithAResult) {
  ShowActive();
  window.SetMotionText(Joined(kWorkedExampleLines));
  Click("wiredConvertButton");
  ASSERT_NE(window.ResultText(), "");
  // close() takes the same route as the title bar's close box and returns true when the window
  // accepts. The question belongs to the exit button alone.
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, TheMotionListIsAListToChooseFromThatADropFills) {
  auto* combo = Find<ChoiceList>("motionList");
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  // Connected before the drop so that a signal sent while the list is being filled would be
  // counted.
  QSignalSpy chosen(combo, &ChoiceList::Chosen);
  TakeInRobot(WorkedExampleCalibration(),
              {{"walk.msf", "W\r\n"}, {"bow.msf", "B\r\n"}, {"wave.msf", "V\r\n"}});
  // The folder was given as walk, bow, wave, but the list is sorted by name: bow, walk, wave. That
  // is why position 0 loads "B" and the Down key then loads "W".
  EXPECT_EQ(combo->Count(), 3);
  EXPECT_EQ(combo->itemText(2), "wave.msf");
  EXPECT_EQ(combo->Position(), 0);
  // The window shows the first entry and loads it, once; Chosen is the user's choice alone.
  EXPECT_EQ(window.MotionText(), "B\r\n");
  EXPECT_EQ(files.ReadCount("/robot/bow.msf"), 1);
  EXPECT_EQ(chosen.count(), 0);
  ShowActive();
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->Position(), 1);
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_EQ(window.MotionText(), "W\r\n");
}

// Pairs a button with a check that reads from the fixture's state whether the button has done its
// work.
struct EnterCase {
  const char* button;
  std::function<bool(MainWindowTest&)> pressed;
};

class MainWindowEnter : public MainWindowTest, public testing::WithParamInterface<EnterCase> {};

// Tab to a button and Enter presses it, as Space does.
TEST_P(MainWindowEnter, EnterPressesTheFocusedButton) {
  ShowActive();
  window.SetMotionText(Joined(kWorkedExampleLines));
  // Clear and copy need a result to act on: clearing an empty box would pass without a press, and
  // copying one shows no notice. The convert button starts from an empty result, so the text it
  // waits for can only come from the press.
  if (std::string(GetParam().button) != "wiredConvertButton") window.SetResultText("result");
  QWidget* button = Find(GetParam().button);
  // Walks with real Tab presses instead of setFocus, so the button is reached as a keyboard user
  // would reach it. The loop ends only at a stop of the Tab order, so a case added here must name
  // one.
  while (QApplication::focusWidget() != button) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QTest::keyClick(button, Qt::Key_Return);
  // Polls for up to 2000 ms, which lets the press take effect after the key event has returned.
  EXPECT_TRUE(QTest::qWaitFor([&] { return GetParam().pressed(*this); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MainWindowEnter,
    testing::Values(
        EnterCase{"clearButton", [](MainWindowTest& t) { return t.window.ResultText().empty(); }},
        EnterCase{"copyButton",
                  [](MainWindowTest& t) {
                    return t.messages.shown().size() == 1 && t.messages.shown()[0].notice;
                  }},
        EnterCase{"wiredConvertButton",
                  [](MainWindowTest& t) {
                    return t.window.ResultText() ==
                           WriteResultText(
                               ConvertMotion(Joined(kWorkedExampleLines), RobotCalibration{}),
                               ConversionMode::kWired);
                  }},
        EnterCase{"exitButton", [](MainWindowTest& t) { return !t.window.isVisible(); }}),
    [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.button); });

TEST_F(MainWindowTest, EachConvertModeHasAShortcutThatItsTooltipNames) {
  TakeInRobot(WorkedExampleCalibration());
  ShowActive();
  TypeMotion(kWorkedExampleLines);
  // Sent to the motion box while it has the focus, to show that the shortcut works during typing.
  // The unchanged motion text checked below proves that the digit wasn't typed into it.
  QTest::keyClick(Box("motionBox"), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(window.ResultText(), kWorkedExampleTables + kWiredPlayback);
  QTest::keyClick(Box("motionBox"), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(window.ResultText(), kWirelessHeader + kWorkedExampleTables + kWirelessPlayback);
  EXPECT_EQ(window.MotionText(), Joined(kWorkedExampleLines));
  EXPECT_EQ(Find("wiredConvertButton")->toolTip(),
            QStringLiteral("有線モードで変換します（Ctrl+1）"));
  EXPECT_EQ(Find("wirelessConvertButton")->toolTip(),
            QStringLiteral("無線モードで変換します（Ctrl+2）"));
}

TEST_F(MainWindowTest, FocusFramesShowFromTheStart) {
  ShowActive();
  // Qt normally sets this attribute once the user moves the focus by keyboard, and styles use it
  // to decide whether to draw focus frames. No key has been pressed here, so it must be set from
  // the start.
  EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange));
}

struct Accessible {
  const char* control;
  const char* name;
};

TEST_F(MainWindowTest, EveryControlHasAnAccessibleNameAndDescription) {
  const Accessible controls[] = {
      {"resultBox", "変換結果"},
      {"dropTarget", "フォルダのドロップ先"},
      {"motionListCaption", "msfファイルの選択"},
      {"motionList", "msfファイルの選択"},
      {"motionBox", "モーションスクリプト"},
      {"lineIndexLabel", "カーソルの行"},
      {"arrowLabel", "モーションスクリプトから変換結果へ"},
      {"exitButton", "終了"},
      {"copyButton", "クリップボードにコピー"},
      {"clearButton", "消去"},
      {"wiredConvertButton", "有線モードで変換"},
      {"wirelessConvertButton", "無線モードで変換"},
  };
  ShowActive();
  for (const Accessible& control : controls) {
    SCOPED_TRACE(control.control);
    QWidget* widget = Find(control.control);
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(control.name));
    // The caption only labels the list, so it needs a name but no description.
    if (std::string(control.control) != "motionListCaption") {
      EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    }
  }
  // Every control that takes the focus is among them.
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // Leaves out widgets that can't take the focus, inner parts without an object name, and
    // widgets that would stay hidden even with the window shown.
    if (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty() ||
        !widget->isVisibleTo(&window)) {
      continue;
    }
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, TheListsCaptionIsItsBuddyAndLabelsItForAssistiveTools) {
  auto* caption = Find<QLabel>("motionListCaption");
  QWidget* list = Find("motionList");
  EXPECT_EQ(caption->buddy(), list);
  QAccessibleInterface* accessibleList = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(accessibleList, nullptr);
  // The caption has to be one of the list's labels; further labels would do no harm.
  bool labelled = false;
  // The caption is the list's label.
  for (const auto& [other, relation] : accessibleList->relations(QAccessible::Label)) {
    labelled = labelled || other->object() == caption;
  }
  EXPECT_TRUE(labelled);
}

// Two commands on one key would make Qt run neither.
TEST_F(MainWindowTest, NoTwoCommandsOfTheWindowShareAKey) {
  std::vector<std::string> keys;
  for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
    keys.push_back(shortcut->key().toString().toStdString());
  }
  for (const QAction* action : window.findChildren<QAction*>()) {
    // A shortcut with widget context works only while its own widget has the focus, so it isn't a
    // command of the whole window and isn't collected.
    if (action->shortcutContext() == Qt::WidgetShortcut) continue;
    for (const QKeySequence& key : action->shortcuts())
      keys.push_back(key.toString().toStdString());
  }
  // adjacent_find compares neighbours only, so equal keys must first be sorted next to each other.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end())
      << testing::PrintToString(keys);
  // Without these a search that found no shortcuts at all would pass the check for duplicates.
  // toString() uses Qt's portable spelling by default, so the names are the same on each platform.
  for (const char* key : {"Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+1", "Ctrl+2", "Ctrl+P"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  }
}

}  // namespace
}  // namespace kanbelogen
