/*
 * Drives the main window's save and upload commands from trigger to result, and compares the
 * sketches they write or build with what the command-line program makes from the same choices.
 * Commands go through a real MainWindow, but the fixture replaces the dialog runner: a test's
 * fill_ sets the dialog's widgets and answer_ says whether the choices are taken.
 * ScriptedMessageService answers the questions and records the messages, which the tests read
 * back. Saving is finished when trigger() returns, while an upload goes on in the event loop, so
 * upload tests wait for uploadEnded before they look at messages or files. Cache, settings and
 * sketches stay in a folder of the test's own.
 */
#include "ui/sketch_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "robot/file_system.h"
#include "system/process_runner.h"
#include "system/stand_in_toolchain_for_test.h"
#include "ui/choice_list.h"
#include "ui/main_window.h"
#include "ui/scripted_message_service.h"
#include "ui/sketch_dialog.h"
#include "ui/upload_progress_dialog.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// The window and the program's input file both get this same text, so a difference between their
// sketches can only come from how the choices were carried over.
const std::string kScript =
    ";Wave\r\nS10\r\n0+20,1+30\r\nW500\r\n1-100,3+5\r\nD0=1,D2=1\r\nD2=0\r\nE\r\n";

// Reads in binary so that CR LF line ends take part in the comparisons. A file that cannot be
// opened gives an empty string, not an exception, so two missing files would compare equal; tests
// that compare two files also look for some known text in one of them.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds a child at any depth by its object name and its type. It returns a value, so it can only
// use EXPECT and not ASSERT: a missing widget is reported by name, and the caller still receives
// null.
template <typename Widget>
Widget* Find(QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Gives each test its own window, settings file and folder. messages_ is declared before window_
// because the window holds on to the message service and has to be destroyed before it.
class SketchCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep apart tests that run at the same time, in one build
    // tree or several.
    folder_ = fs::temp_directory_path() /
              ("sketch-commands-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended early may have left a folder behind under the same process id, and its
    // sketches would bring up the question about replacing.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Set before the window exists, and inherited by the programs the tests start, so the core
    // built for an upload lands here and not in the cache of the user who runs the tests.
    setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    window_ = std::make_unique<MainWindow>(messages_, RealFileSystem());
    settings_ = std::make_unique<QSettings>(
        QString::fromStdString((folder_ / "settings.ini").string()), QSettings::IniFormat);
    commands().RememberChoicesIn(*settings_);
    // Stands in for the modal dialog, which would wait for a user. dialogs_ goes up before fill_
    // runs, so a fill_ that is called twice for one command sees 1 and then 2. Without a fill_ the
    // dialog is taken as it opened.
    commands().SetDialogRunner([this](SketchDialog& dialog) {
      ++dialogs_;
      if (fill_) fill_(dialog);
      return answer_;
    });
  }
  void TearDown() override {
    // The window goes first because its commands keep using the settings given to
    // RememberChoicesIn. The settings go before the folder, since QSettings writes what is pending
    // when it is destroyed and would otherwise write into a removed folder.
    window_.reset();
    settings_.reset();
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(folder_);
  }

  SketchCommands& commands() { return window_->sketchCommands(); }

  /// Converts kScript in mode, as the convert buttons do.
  void Convert(ConversionMode mode) {
    window_->SetMotionText(kScript);
    window_->Convert(mode);
  }

  /// What `kanbelogen convert` writes for the same script and choices.
  std::string ConvertWithTheProgram(std::vector<std::string> choices) {
    const fs::path motion = folder_ / "wave.msf";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program opens the file.
    std::ofstream(motion, std::ios::binary) << kScript;
    std::vector<std::string> arguments{"convert", "--sketch", "--no-robot"};
    arguments.insert(arguments.end(), choices.begin(), choices.end());
    arguments.push_back(motion.string());
    const ProgramOutcome outcome = RunProgram({KANBELOGEN_PROGRAM, arguments});
    // A failed run is reported with its output, and that output is still returned, so the
    // comparison in the test fails too.
    EXPECT_TRUE(outcome.Succeeded()) << outcome.output;
    return outcome.output;
  }

  fs::path folder_;
  std::unique_ptr<QSettings> settings_;
  ScriptedMessageService messages_;
  std::unique_ptr<MainWindow> window_;
  // Sets the dialog's widgets as a user would. It stays in place until it is replaced, so it also
  // runs for later commands in the same test.
  std::function<void(SketchDialog&)> fill_;
  // True takes the dialog's choices, false cancels it.
  bool answer_ = true;
  int dialogs_ = 0;
};

TEST_F(SketchCommandsTest, TheCommandsSitInTheWindowWithTheirShortcuts) {
  EXPECT_EQ(commands().saveAction()->text(), QStringLiteral("スケッチとして保存…"));
  EXPECT_EQ(commands().saveAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(commands().uploadAction()->text(), QStringLiteral("ボードに書き込む…"));
  EXPECT_EQ(commands().uploadAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
  EXPECT_TRUE(window_->actions().contains(commands().saveAction()));
  EXPECT_TRUE(window_->actions().contains(commands().uploadAction()));
  EXPECT_EQ(commands().uploadBridgeAction()->text(), QStringLiteral("ブリッジをボードに書き込む…"));
  // In the text boxes' menus, the bridge beside the upload.
  QMenu menu;
  commands().AddToMenu(menu);
  const QList<QAction*> entries = menu.actions();
  const qsizetype upload = entries.indexOf(commands().uploadAction());
  ASSERT_GE(upload, 0);
  // The entry after the upload is read below, so the list must go on past it.
  ASSERT_LT(upload + 1, entries.size());
  EXPECT_EQ(entries[upload + 1], commands().uploadBridgeAction());
  // Nothing converted yet: the dialog does not open.
  commands().saveAction()->trigger();
  // With no motion remembered the command stops at a message, before the runner is called.
  EXPECT_EQ(dialogs_, 0);
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text,
            "先にモーションを変換してください（ポーズ行のあるモーション）。");
}

TEST_F(SketchCommandsTest, SavesTheSameBytesAsConvertForTheSameChoices) {
  Convert(ConversionMode::kWired);
  fill_ = [this](SketchDialog& dialog) {
    // The dialog starts from the last conversion's mode.
    EXPECT_TRUE(Find<QRadioButton>(dialog, "modeWired")->isChecked());
    // Choices differ from the dialog's defaults wherever they can, so that one which is dropped on
    // the way to the sketch changes the bytes compared below.
    Find<QRadioButton>(dialog, "modeWireless")->setChecked(true);
    auto* boards = Find<QComboBox>(dialog, "boardList");
    // The board is found by the identifier kept as item data, the same word that --board takes,
    // and not by the label shown.
    boards->setCurrentIndex(boards->findData(QStringLiteral("leonardo")));
    Find<QComboBox>(dialog, "baudList")->setCurrentText(QStringLiteral("57600"));
    // click() goes the way of a user's click, signals included, where setChecked() would not emit
    // clicked. It toggles, so it relies on the box starting unchecked.
    Find<QCheckBox>(dialog, "flashTables")->click();
    Find<QLineEdit>(dialog, "prefixEdit")->setText(QStringLiteral("wave_"));
    Find<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("wave"));
    Find<QLineEdit>(dialog, "folderEdit")->setText(QString::fromStdString(folder_.string()));
  };
  commands().saveAction()->trigger();
  const fs::path saved = folder_ / "wave" / "wave.ino";
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(ReadText(saved), ConvertWithTheProgram({"--wireless", "--board", "leonardo", "--baud",
                                                    "57600", "--flash", "--prefix", "wave_"}));
  // Equality alone would also hold if window and program shared a mistake, so the baud rate is
  // looked for in the text: 57600 on the leonardo must open Serial1.
  EXPECT_NE(ReadText(saved).find("Serial1.begin(57600);"), std::string::npos);
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "スケッチを保存しました: " + saved.string());
}

TEST_F(SketchCommandsTest, AsksBeforeReplacingASketchAndCancelGoesBackToTheDialog) {
  Convert(ConversionMode::kWired);
  const fs::path saved = folder_ / "wave" / "wave.ino";
  fs::create_directories(saved.parent_path());
  std::ofstream(saved) << "my own sketch";
  // キャンセル at the question: the dialog comes back as it was, and a new name saves there.
  fill_ = [this](SketchDialog& dialog) {
    auto* name = Find<QLineEdit>(dialog, "nameEdit");
    // The first run fills in the dialog. The second follows the refused question and must find
    // those entries still there.
    if (dialogs_ == 1) {
      Find<QLineEdit>(dialog, "folderEdit")->setText(QString::fromStdString(folder_.string()));
      name->setText(QStringLiteral("wave"));
      Find<QLineEdit>(dialog, "prefixEdit")->setText(QStringLiteral("w_"));
      return;
    }
    EXPECT_EQ(name->text(), QStringLiteral("wave")) << "the dialog forgot the name";
    EXPECT_EQ(Find<QLineEdit>(dialog, "prefixEdit")->text(), QStringLiteral("w_"));
    name->setText(QStringLiteral("wave2"));
  };
  // The answer to the one question expected: false is キャンセル. The second round saves under wave2,
  // which does not exist yet, so nothing more is asked.
  messages_.Answer({false});
  commands().saveAction()->trigger();
  EXPECT_EQ(dialogs_, 2);
  ASSERT_GE(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "wave.ino はすでにあります。上書きしますか。");
  EXPECT_EQ(messages_.shown()[0].buttons, MessageButtons::kOkCancel);
  EXPECT_EQ(ReadText(saved), "my own sketch");
  // Board and baud rate were not touched in the dialog, so the program is given uno and 115200,
  // the values the dialog starts with. The prefix typed in the first round must have come through
  // the second.
  EXPECT_EQ(ReadText(folder_ / "wave2" / "wave2.ino"),
            ConvertWithTheProgram({"--board", "uno", "--baud", "115200", "--prefix", "w_"}));

  // OK at the question replaces the sketch.
  dialogs_ = 0;
  // The folder is not set here because the dialog offers the one of the last save. The prefix w_
  // is remembered in the same way and has to be cleared, since the program is run without --prefix
  // below.
  fill_ = [this](SketchDialog& dialog) {
    Find<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("wave"));
    Find<QLineEdit>(dialog, "prefixEdit")->clear();
  };
  messages_.Answer({true});
  commands().saveAction()->trigger();
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(ReadText(saved), ConvertWithTheProgram({"--board", "uno", "--baud", "115200"}));

  // Cancelling the dialog writes nothing.
  fs::remove(saved);
  answer_ = false;
  commands().saveAction()->trigger();
  // The sketch was removed before the command ran, so finding no file shows that the cancelled
  // dialog wrote none.
  EXPECT_FALSE(fs::exists(saved));
}

TEST_F(SketchCommandsTest, TheDialogsRememberTheirChoicesForEachRobotFolderInTheUsersSettings) {
  const fs::path robots[] = {folder_ / "robot-a", folder_ / "robot-b"};
  for (const fs::path& robot : robots) {
    fs::create_directories(robot);
    fs::copy(KANBELOGEN_EXAMPLES, robot, fs::copy_options::recursive);
  }
  // Converts after taking the folder in, because the commands work on the last conversion and not
  // on the folder itself.
  const auto takeIn = [this](const fs::path& robot) {
    window_->TakeInDroppedFolder({QString::fromStdString(robot.string())});
    window_->Convert(ConversionMode::kWired);
  };
  const fs::path sketches = folder_ / "sketches";
  takeIn(robots[0]);
  fill_ = [&](SketchDialog& dialog) {
    auto* boards = Find<QComboBox>(dialog, "boardList");
    boards->setCurrentIndex(boards->findData(QStringLiteral("leonardo")));
    Find<QComboBox>(dialog, "baudList")->setCurrentText(QStringLiteral("57600"));
    Find<QCheckBox>(dialog, "flashTables")->click();
    Find<QLineEdit>(dialog, "prefixEdit")->setText(QStringLiteral("wk_"));
    Find<QLineEdit>(dialog, "folderEdit")->setText(QString::fromStdString(sketches.string()));
  };
  commands().saveAction()->trigger();

  struct Shown {
    QString board, serialPort, baud, prefix, folder;
    bool flash = false;
  };
  // Opens the dialog only to read what it offers. It answers false, so looking changes none of the
  // remembered choices, then puts answer_ back to true. fill_ refers to the local shown, so a
  // later command needs a new fill_ before it is triggered.
  const auto shownNext = [&](QAction* command) {
    Shown shown;
    fill_ = [&](SketchDialog& dialog) {
      shown.board = Find<QComboBox>(dialog, "boardList")->currentData().toString();
      shown.serialPort = Find<QComboBox>(dialog, "serialPortList")->currentText();
      auto* bauds = Find<QComboBox>(dialog, "baudList");
      shown.baud = bauds->currentText();
      // An editable combo box can show one text while another entry is the current one. Comparing
      // the index with that of the text shows that the remembered rate is also the entry marked
      // when the list opens.
      EXPECT_EQ(bauds->currentIndex(), bauds->findText(shown.baud)) << "the list marks another";
      shown.flash = Find<QCheckBox>(dialog, "flashTables")->isChecked();
      shown.prefix = Find<QLineEdit>(dialog, "prefixEdit")->text();
      // Looked up without Find, so a dialog that has no folder box is not counted as a failure.
      if (auto* folder = dialog.findChild<QLineEdit*>(QStringLiteral("folderEdit"))) {
        shown.folder = folder->text();
      }
    };
    answer_ = false;
    command->trigger();
    answer_ = true;
    return shown;
  };
  const QString sketchFolder = QString::fromStdString(sketches.string());
  Shown again = shownNext(commands().saveAction());
  EXPECT_EQ(again.board, "leonardo");
  EXPECT_EQ(again.serialPort, "Serial1");
  EXPECT_EQ(again.baud, "57600");
  EXPECT_TRUE(again.flash);
  EXPECT_EQ(again.prefix, "wk_");
  EXPECT_EQ(again.folder, sketchFolder);

  // Another robot folder starts from the last choices; its own choices stay its own.
  takeIn(robots[1]);
  EXPECT_EQ(shownNext(commands().saveAction()).board, "leonardo");
  // Serves both dialogs: field names a line edit, as nameEdit in the save dialog, or a combo box,
  // as portList in the upload dialog. The type found decides how text is entered.
  const auto chooseMegaOnSerial2 = [](SketchDialog& dialog, const char* field, const char* text) {
    auto* boards = Find<QComboBox>(dialog, "boardList");
    boards->setCurrentIndex(boards->findData(QStringLiteral("megaADK")));
    Find<QComboBox>(dialog, "serialPortList")->setCurrentText(QStringLiteral("Serial2"));
    if (auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field))) {
      edit->setText(QString::fromLatin1(text));
    } else {
      Find<QComboBox>(dialog, field)->setCurrentText(QString::fromLatin1(text));
    }
  };
  fill_ = [&](SketchDialog& dialog) { chooseMegaOnSerial2(dialog, "portList", "/dev/ttyUSB3"); };
  answer_ = false;  // the upload dialog's choices are taken only by 書き込む
  commands().uploadAction()->trigger();
  // The cancelled upload had chosen megaADK. The save dialog still offers leonardo, so the choices
  // of a cancelled dialog were not kept.
  EXPECT_EQ(shownNext(commands().saveAction()).board, "leonardo");
  fill_ = [&](SketchDialog& dialog) { chooseMegaOnSerial2(dialog, "nameEdit", "other"); };
  answer_ = true;
  commands().saveAction()->trigger();
  Shown second = shownNext(commands().saveAction());
  EXPECT_EQ(second.board, "megaADK");
  EXPECT_EQ(second.serialPort, "Serial2");
  takeIn(robots[0]);
  // megaADK was the last choice taken anywhere, but the first folder has choices of its own, and
  // these go before the last ones.
  EXPECT_EQ(shownNext(commands().saveAction()).board, "leonardo");

  // Nothing of it in the robot folders, all of it in the user's settings.
  for (const fs::path& robot : robots) {
    for (const auto& entry : fs::directory_iterator(robot)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.ends_with(".msf") || name.ends_with(".ini")) << name;
    }
  }
  // QSettings may hold changes in memory, so they are written out before the file is read as plain
  // text.
  settings_->sync();
  EXPECT_NE(ReadText(folder_ / "settings.ini").find("leonardo"), std::string::npos);
}

TEST_F(SketchCommandsTest, AFailedConversionKeepsTheLastSuccessfulMotion) {
  Convert(ConversionMode::kWireless);
  // The second value has no sign, which makes the line fail. Asking for the wired mode as well
  // shows that neither script nor mode of a failed conversion replaces the wireless one
  // remembered.
  window_->SetMotionText("0+20,5\r\n");
  window_->Convert(ConversionMode::kWired);  // fails: its message is answered
  fill_ = [this](SketchDialog& dialog) {
    EXPECT_TRUE(Find<QRadioButton>(dialog, "modeWireless")->isChecked());
    Find<QLineEdit>(dialog, "folderEdit")->setText(QString::fromStdString(folder_.string()));
    Find<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("wave"));
  };
  commands().saveAction()->trigger();
  EXPECT_EQ(ReadText(folder_ / "wave" / "wave.ino"),
            ConvertWithTheProgram({"--wireless", "--board", "uno", "--baud", "115200"}));
}

/// The examples as a robot folder of the test's own, taken in by the window.
fs::path TakeInExamples(MainWindow& window, const fs::path& folder) {
  // The folder's name matters: the library sketch takes its name from it, which is why the tests
  // expect robot/robot.ino.
  const fs::path robot = folder / "robot";
  fs::create_directories(robot);
  // A copy keeps the examples themselves out of reach of what the window does with its robot
  // folder.
  fs::copy(KANBELOGEN_EXAMPLES, robot, fs::copy_options::recursive);
  window.TakeInDroppedFolder({QString::fromStdString(robot.string())});
  return robot;
}

/// Marks the motion list's entries at positions as a user does: Space on each in the opened list.
void MarkInTheList(MainWindow& window, std::initializer_list<int> positions) {
  auto* list = Find<ChoiceList>(window, "motionList");
  list->showPopup();
  QAbstractItemView* view = list->view();
  // The keys below go to the popup's own window, which must be on screen first. ASSERT leaves only
  // this helper, so after a failure here the calling test goes on with nothing marked.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  for (int position : positions) {
    // Positions count from 0 in the order the list shows. Space acts on the current entry, so the
    // entry is made current first.
    view->setCurrentIndex(view->model()->index(position, 0));
    QTest::keyClick(view, Qt::Key_Space);
  }
  list->hidePopup();
}

// Motions marked in the list make one library sketch: the window saves exactly what `kanbelogen
// convert --sketch` writes for the same motions and choices.
TEST_F(SketchCommandsTest, MarkedMotionsSaveTheSameLibraryAsConvertForTheSameChoices) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  const fs::path robot = TakeInExamples(*window_, folder_);
  // bow.msf, digital_demo.msf, walk.msf, 手を振る.msf: all but digital_demo.
  MarkInTheList(*window_, {0, 2, 3});
  // In the order of the list, since the order sets each motion's number in the library and the
  // program has to be given the same one.
  const std::vector<std::string> files{(robot / "bow.msf").string(), (robot / "walk.msf").string(),
                                       (robot / "手を振る.msf").string()};
  // Every motion is played, so that the program writes the sketch alone: RunProgram gives what
  // it writes on both streams.
  const auto convert = [&](std::vector<std::string> choices) {
    std::vector<std::string> arguments{"convert", "--sketch", "--board", "uno"};
    arguments.insert(arguments.end(), choices.begin(), choices.end());
    arguments.insert(arguments.end(), files.begin(), files.end());
    const ProgramOutcome outcome = RunProgram({KANBELOGEN_PROGRAM, arguments});
    EXPECT_TRUE(outcome.Succeeded()) << outcome.output;
    return outcome.output;
  };
  // The order of the cases matters: each dialog starts from the choices the one before left. The
  // second gives no baud rate and relies on the 115200 of the first. The third passes no
  // --wireless although the second chose it, so the mode must not be carried over with the other
  // choices.
  const struct {
    std::function<void(SketchDialog&)> fill;
    std::vector<std::string> choices;
  } cases[] = {
      {[](SketchDialog&) {}, {"--baud", "115200"}},
      {[](SketchDialog& dialog) {
         Find<QRadioButton>(dialog, "modeWireless")->setChecked(true);
         Find<QCheckBox>(dialog, "flashTables")->click();
         Find<QRadioButton>(dialog, "choosePins")->click();
         // A motion is given by its name or by its number from 1: pin 7 plays walk, pin 8 the
         // first, bow, and pin 9 the third, 手を振る. All three are used, as the comparison with the
         // program needs.
         Find<QLineEdit>(dialog, "pinsEdit")->setText(QStringLiteral("7=walk,8=1,9=3"));
       },
       {"--baud", "115200", "--wireless", "--flash", "--choose", "pins", "7=walk,8=1,9=3"}},
      {[](SketchDialog& dialog) {
         Find<QComboBox>(dialog, "baudList")->setCurrentText(QStringLiteral("9600"));
         // The dialog remembers the case before: its buttons, and the tables in flash.
         EXPECT_TRUE(Find<QRadioButton>(dialog, "choosePins")->isChecked());
         EXPECT_EQ(Find<QLineEdit>(dialog, "pinsEdit")->text(), QStringLiteral("7=walk,8=1,9=3"));
         auto* flash = Find<QCheckBox>(dialog, "flashTables");
         EXPECT_TRUE(flash->isChecked());
         flash->click();
         Find<QRadioButton>(dialog, "chooseSequence")->click();
         // motion_3 is the third motion, 手を振る, whose file name is not ASCII.
         Find<QLineEdit>(dialog, "sequenceEdit")->setText(QStringLiteral("motion_3,bow,walk"));
         Find<QCheckBox>(dialog, "onceCheck")->click();
       },
       {"--baud", "9600", "--sequence", "motion_3,bow,walk", "--once"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.choices));
    fill_ = [&](SketchDialog& dialog) {
      EXPECT_EQ(Find<QListWidget>(dialog, "libraryMotions")->count(), 3);
      EXPECT_EQ(Find<QLineEdit>(dialog, "nameEdit")->text(), QStringLiteral("robot"));
      Find<QLineEdit>(dialog, "folderEdit")->setText(QString::fromStdString(folder_.string()));
      // Runs after the common part, so a case can still change what was set there. The folder is
      // set each time, which keeps all cases writing to the same sketch.
      c.fill(dialog);
    };
    messages_.Answer({true});  // replacing the sketch of the case before
    commands().saveAction()->trigger();
    EXPECT_EQ(ReadText(folder_ / "robot" / "robot.ino"), convert(c.choices));
  }
}

// The motion the box shows goes in as the box holds it, unsaved edits and all; a marked motion
// that does not convert is named with its line, and no dialog opens.
TEST_F(SketchCommandsTest, TheLibraryTakesTheBoxsEditsAndNamesAMotionThatDoesNotConvert) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  TakeInExamples(*window_, folder_);  // bow.msf is shown
  MarkInTheList(*window_, {0, 2});
  auto* box = Find<QPlainTextEdit>(*window_, "motionBox");
  // Inserted at the very start, the new line becomes the first pose, and the rest of the motion
  // stays as it was in the file.
  box->moveCursor(QTextCursor::Start);
  box->insertPlainText(QStringLiteral("0+33\n"));
  ASSERT_TRUE(window_->MotionEdited());
  fill_ = [this](SketchDialog& dialog) {
    Find<QLineEdit>(dialog, "folderEdit")->setText(QString::fromStdString(folder_.string()));
  };
  commands().saveAction()->trigger();
  const std::string saved = ReadText(folder_ / "robot" / "robot.ino");
  const std::string bowRows = "byte bow_Datas[";
  ASSERT_NE(saved.find(bowRows), std::string::npos);
  // Compares the six characters after the opening bracket. bow.msf alone would give 3][27]; the
  // pose typed into the box makes it 4][27], so the text came from the box and not from the file.
  EXPECT_EQ(saved.substr(saved.find(bowRows), bowRows.size() + 6), bowRows + "4][27]")
      << "bow.msf has 3 poses, and the box one more";

  box->moveCursor(QTextCursor::Start);
  // Goes in above everything else, so the message must give the line as 0: lines are counted from
  // 0.
  box->insertPlainText(QStringLiteral("0+20,5\n"));
  dialogs_ = 0;
  // The save above has already shown its message, so only the increase is checked.
  const std::size_t before = messages_.shown().size();
  commands().saveAction()->trigger();
  EXPECT_EQ(dialogs_, 0);
  ASSERT_EQ(messages_.shown().size(), before + 1);
  EXPECT_EQ(messages_.shown().back().text, "bow.msf: 不適切な文字列を検出0行目 \r\n0+20,5");
  EXPECT_EQ(messages_.shown().back().title, "エラー");
}

// Adds waiting for an upload's end to the fixture. ended_ is only ever set by the signal, so a
// test that runs several uploads has to clear it before each.
class UploadFromTheWindowTest : public SketchCommandsTest {
 protected:
  void ChooseUno(const QString& port = QStringLiteral("/dev/ttyACM9")) {
    // port is captured by value because the dialog opens after ChooseUno has returned.
    fill_ = [port](SketchDialog& dialog) {
      auto* boards = Find<QComboBox>(dialog, "boardList");
      boards->setCurrentIndex(boards->findData(QStringLiteral("uno")));
      Find<QComboBox>(dialog, "portList")->setCurrentText(port);
    };
  }
  void SetUp() override {
    // The base comes first: commands() needs the window it creates.
    SketchCommandsTest::SetUp();
    QObject::connect(&commands(), &SketchCommands::uploadEnded, [this] { ended_ = true; });
  }
  bool WaitForTheEnd() {
    // Runs the event loop while it waits, which the upload needs to make progress. After 20
    // seconds it gives up and returns false, so an upload that hangs fails the test instead of
    // blocking it.
    return QTest::qWaitFor([this] { return ended_; }, 20000);
  }
  bool ended_ = false;
};

TEST_F(UploadFromTheWindowTest, BuildsAndUploadsShowingEachStep) {
  StandInToolchain tools;
  tools.AddAvrdudeDrawingItsBars();
  Convert(ConversionMode::kWired);
  ChooseUno();
  QStringList steps;
  QStringList uploadTexts;
  // -1 stands for no upload text seen yet, so the first percentage is taken once and a real 0 is
  // not mistaken for a missing one.
  int percentAtUpload = -1;
  int lastPercent = 0;
  commands().uploadAction()->trigger();
  // The upload cannot end before the event loop runs again, so the progress is there as soon as
  // trigger() returns.
  UploadProgressDialog* progress = commands().progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->windowModality(), Qt::NonModal) << "the main window would take no input";
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // progress is a plain pointer to a dialog that goes away at the upload's end.
    // commands().progress() turns null then, so it is asked before the pointer is used.
    if (!commands().progress()) return;
    // A step is added only when it differs from the last one, which makes steps the order of
    // changes and not one entry for each tick.
    if (steps.isEmpty() || steps.back() != progress->StepText()) steps << progress->StepText();
    if (!progress->UploadText().isEmpty() &&
        (uploadTexts.isEmpty() || uploadTexts.back() != progress->UploadText())) {
      uploadTexts << progress->UploadText();
    }
    if (!progress->UploadText().isEmpty()) {
      if (percentAtUpload < 0) percentAtUpload = progress->Percent();
      lastPercent = progress->Percent();
    }
  });
  watch.start(5);
  ASSERT_TRUE(WaitForTheEnd());
  EXPECT_EQ(commands().progress(), nullptr);
  EXPECT_TRUE(steps.contains(QStringLiteral("スケッチをコンパイルしています")))
      << steps.join("|").toStdString();
  EXPECT_TRUE(steps.contains(QStringLiteral("ボードに書き込んでいます（/dev/ttyACM9）")));
  // The bar follows avrdude's own progress.
  EXPECT_TRUE(std::any_of(uploadTexts.begin(), uploadTexts.end(), [](const QString& text) {
    return text.startsWith("書き込み ");
  })) << uploadTexts.join("|").toStdString();
  EXPECT_TRUE(std::any_of(uploadTexts.begin(), uploadTexts.end(), [](const QString& text) {
    return text.startsWith("照合 ");
  })) << uploadTexts.join("|").toStdString();
  ASSERT_GE(percentAtUpload, 0);
  // The build fills the first part of the bar. It must stand below 50 when avrdude's first text is
  // seen and reach at least 60 by the last sample, so it moved while avrdude ran. 100 is not asked
  // for, because the dialog may close between two samples.
  EXPECT_LT(percentAtUpload, 50);
  EXPECT_GE(lastPercent, 60) << "the bar stood still while avrdude wrote";
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "書き込みました: Arduino UNO (/dev/ttyACM9)");
  const std::vector<std::string> avrdude = tools.ArgumentsOf("avrdude");
  ASSERT_EQ(avrdude.size(), 7u);
  EXPECT_EQ(avrdude[1], "-patmega328p");
  EXPECT_EQ(avrdude[2], "-carduino");
  EXPECT_EQ(avrdude[3], "-P/dev/ttyACM9");
  EXPECT_EQ(avrdude[4], "-b115200");
  // The core was built into the user's cache folder, once.
  EXPECT_TRUE(fs::exists(folder_ / "cache" / "kanbelogen" / "arduino-core"));

  // The next upload offers the board and the port used.
  QString board;
  QString port;
  fill_ = [&](SketchDialog& dialog) {
    board = Find<QComboBox>(dialog, "boardList")->currentData().toString();
    port = Find<QComboBox>(dialog, "portList")->currentText();
  };
  // The dialog is only read here, so it is cancelled and no second upload starts.
  answer_ = false;
  commands().uploadAction()->trigger();
  EXPECT_EQ(board, "uno");
  EXPECT_EQ(port, "/dev/ttyACM9");
}

// Marked motions go up as the library the window saves for the same choices.
TEST_F(UploadFromTheWindowTest, MarkedMotionsGoUpAsTheirLibrary) {
  StandInToolchain tools;
  const std::string built = (tools.Folder() / "built.ino").string();
  // In place of compiling, copies each argument that ends in .ino, so the sketch handed to the
  // compiler can be read after the upload has ended.
  tools.Add("avr-g++",
            "for a in \"$@\"; do case $a in *.ino) cp \"$a\" '" + built + "';; esac; done");
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  TakeInExamples(*window_, folder_);
  // digital_demo.msf and walk.msf, the second and third entries.
  MarkInTheList(*window_, {1, 2});
  ChooseUno();
  commands().uploadAction()->trigger();
  ASSERT_TRUE(WaitForTheEnd());
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "書き込みました: Arduino UNO (/dev/ttyACM9)");
  // Sets only the folder. The other choices stay as the dialog offers them after the upload, which
  // is what makes the two sketches comparable.
  fill_ = [this](SketchDialog& dialog) {
    Find<QLineEdit>(dialog, "folderEdit")->setText(QString::fromStdString(folder_.string()));
  };
  commands().saveAction()->trigger();
  const std::string saved = ReadText(folder_ / "robot" / "robot.ino");
  // Makes sure that a real library was saved: if neither file existed, the comparison below would
  // hold for two empty strings.
  EXPECT_NE(saved.find("void digital_demo_Play() {"), std::string::npos);
  EXPECT_EQ(ReadText(built), saved);
}

TEST_F(UploadFromTheWindowTest, CancelStopsALongUploadAndTheWindowKeepsAnswering) {
  StandInToolchain tools;
  // Sleeps longer than the 20 seconds WaitForTheEnd allows, so an upload that ends in time was
  // stopped by the button and did not run out.
  tools.Add("avrdude", "sleep 30");
  Convert(ConversionMode::kWired);
  ChooseUno();
  commands().uploadAction()->trigger();
  UploadProgressDialog* progress = commands().progress();
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return progress->StepText().startsWith(QStringLiteral("ボードに書き込んでいます")); },
      20000));
  // The window's own timers run while avrdude does.
  int ticks = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
  heartbeat.start(10);
  QTest::qWait(200);
  // 200 ms at one tick every 10 ms allows about 20 ticks. Asking for more than 2 leaves room for a
  // slow machine, while a blocked event loop would give none.
  EXPECT_GT(ticks, 2) << "the window stopped answering while avrdude ran";
  QTest::mouseClick(Find<QPushButton>(*progress, "cancelButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitForTheEnd());
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "中止しました。");
  // Stopping is the user's wish and not an error, so the title エラー is absent.
  EXPECT_EQ(messages_.shown()[0].title, "");
}

// A port where no board answers, with the real avrdude: told in seconds, not after avrdude's own
// minute of tries, with what avrdude said under 詳細; the main window takes a click meanwhile.
TEST_F(UploadFromTheWindowTest, ASilentBoardIsToldInSecondsWhileTheWindowTakesClicks) {
  StandInToolchain tools;
  tools.Add("avrdude", "exec /usr/bin/avrdude \"$@\"");
  // A pseudo-terminal that nobody answers on.
  const int silent = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(silent, 0);
  ASSERT_EQ(grantpt(silent), 0);
  ASSERT_EQ(unlockpt(silent), 0);
  // ptsname returns a buffer that a later call may overwrite, so the name is copied at once.
  const QString port = QString::fromLatin1(ptsname(silent));
  Convert(ConversionMode::kWired);
  // There must be a result to clear, or the empty text after the click would prove nothing.
  ASSERT_FALSE(window_->ResultText().empty());
  ChooseUno(port);
  window_->show();
  commands().uploadAction()->trigger();
  UploadProgressDialog* progress = commands().progress();
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return progress->StepText().startsWith(QStringLiteral("ボードに書き込んでいます")); },
      10000));
  // From avrdude's start: what comes before it is the build, as long as the sketch takes.
  QElapsedTimer clock;
  clock.start();
  QTest::qWait(300);
  ASSERT_FALSE(ended_);
  // Through the window system, as a user's click comes: a modal dialog would block it.
  QPushButton* clear = Find<QPushButton>(*window_, "clearButton");
  // The click is given to the native window, so its position is the button's centre mapped into
  // the main window's coordinates.
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    clear->mapTo(window_.get(), clear->rect().center()));
  EXPECT_TRUE(window_->ResultText().empty()) << "the click on 消去 was not taken";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_TRUE(WaitForTheEnd());
  EXPECT_LT(clock.elapsed(), 10000) << "a silent board took " << clock.elapsed() << " ms to tell";
  // Held open until the upload has ended: closing this side hangs up the port, and avrdude would
  // see an error in place of silence.
  close(silent);
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "ボードが応答しません（" + port.toStdString() +
                                           "、Arduino UNO）。ボードの種類とポートを確かめ、"
                                           "もう一度試してください。");
  EXPECT_EQ(messages_.shown()[0].title, "エラー");
  EXPECT_NE(messages_.shown()[0].details.find("avrdude"), std::string::npos)
      << messages_.shown()[0].details;
}

// A motion's upload and the bridge's tell a failure alike.
TEST_F(UploadFromTheWindowTest, TellsWhatWentWrongInJapanese) {
  StandInToolchain tools;
  tools.Add("avrdude", "echo 'avrdude error: programmer is not responding' >&2; exit 1");
  // The motion's upload runs first and converts. The bridge's turn skips the conversion, since it
  // needs no motion, and must still give the same message, title and details.
  for (QAction* command : {commands().uploadAction(), commands().uploadBridgeAction()}) {
    SCOPED_TRACE(command->text().toStdString());
    const std::size_t before = messages_.shown().size();
    ended_ = false;
    if (command == commands().uploadAction()) Convert(ConversionMode::kWired);
    ChooseUno();
    command->trigger();
    ASSERT_NE(commands().progress(), nullptr);
    ASSERT_TRUE(WaitForTheEnd());
    ASSERT_EQ(messages_.shown().size(), before + 1);
    const auto& told = messages_.shown().back();
    EXPECT_EQ(told.text,
              "ボードが応答しません（/dev/ttyACM9、Arduino UNO）。"
              "ボードの種類とポートを確かめ、もう一度試してください。");
    EXPECT_EQ(told.title, "エラー");
    EXPECT_NE(told.details.find("programmer is not responding"), std::string::npos) << told.details;
  }
}

// With no motion converted and no robot folder, the bridge goes up: the sketch built is the one
// `kanbelogen upload --bridge` builds for the same board and baud rate, with its progress shown;
// the next time the dialog offers the choices last taken.
TEST_F(UploadFromTheWindowTest, TheBridgeGoesUpAsUploadBridgeBuildsItWithoutAMotion) {
  StandInToolchain tools;
  tools.AddAvrdudeDrawingItsBars();
  // Called again before each build with another target, so that the sketch built from the window
  // and the one built by the program end up in separate files.
  const auto keepBuiltSketchIn = [&](const fs::path& copy) {
    tools.Add("avr-g++", "for a in \"$@\"; do case $a in *.ino) cp \"$a\" '" + copy.string() +
                             "';; esac; done");
  };
  // One board of each kind: on the uno the controller shares Serial with the computer, so bytes
  // are written back to Serial, while on the megaADK they go on to Serial1.
  const struct {
    const char* board;
    const char* baud;
    const char* port;
    const char* boardName;
    const char* controllerLine;  ///< where the bytes go on to the controller
  } cases[] = {
      {"uno", "115200", "/dev/ttyACM9", "Arduino UNO", "    Serial.write(Serial.read());"},
      {"megaADK", "57600", "/dev/ttyACM7", "Arduino Mega ADK", "    Serial1.write(Serial.read());"},
  };
  // What the dialog should offer at first. The end of each round puts the choices just taken here,
  // so the megaADK round expects uno, 115200 and /dev/ttyACM9.
  const char* lastBoard = "uno";
  QString lastPort;
  QString lastBaud = QStringLiteral("115200");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    const std::size_t before = messages_.shown().size();
    ended_ = false;
    // Checks what is offered before changing it, because the new choices would hide the remembered
    // ones.
    fill_ = [&](SketchDialog& dialog) {
      auto* boards = Find<QComboBox>(dialog, "boardList");
      auto* bauds = Find<QComboBox>(dialog, "baudList");
      auto* ports = Find<QComboBox>(dialog, "portList");
      EXPECT_EQ(boards->currentData().toString(), QString::fromLatin1(lastBoard));
      EXPECT_EQ(bauds->currentText(), lastBaud);
      // The first time, the port depends on what is plugged in.
      if (!lastPort.isEmpty()) {
        EXPECT_EQ(ports->currentText(), lastPort);
      }
      boards->setCurrentIndex(boards->findData(QString::fromLatin1(c.board)));
      bauds->setCurrentText(QString::fromLatin1(c.baud));
      ports->setCurrentText(QString::fromLatin1(c.port));
    };
    const fs::path fromTheWindow = folder_ / (std::string(c.board) + "-window.ino");
    keepBuiltSketchIn(fromTheWindow);
    commands().uploadBridgeAction()->trigger();
    UploadProgressDialog* progress = commands().progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    QStringList steps;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (commands().progress() && (steps.isEmpty() || steps.back() != progress->StepText())) {
        steps << progress->StepText();
      }
    });
    watch.start(5);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_TRUE(steps.contains(QStringLiteral("スケッチをコンパイルしています")))
        << steps.join("|").toStdString();
    EXPECT_TRUE(steps.contains(QStringLiteral("ボードに書き込んでいます（") +
                               QString::fromLatin1(c.port) + QStringLiteral("）")))
        << steps.join("|").toStdString();
    ASSERT_EQ(messages_.shown().size(), before + 1);
    EXPECT_EQ(messages_.shown().back().text,
              std::string("書き込みました: ") + c.boardName + " (" + c.port + ")");
    EXPECT_EQ(tools.ArgumentsOf("avrdude").at(3), std::string("-P") + c.port);

    const fs::path fromTheProgram = folder_ / (std::string(c.board) + "-program.ino");
    keepBuiltSketchIn(fromTheProgram);
    const ProgramOutcome outcome = RunProgram(
        {KANBELOGEN_PROGRAM,
         {"upload", "--bridge", "--board", c.board, "--port", c.port, "--baud", c.baud}});
    ASSERT_TRUE(outcome.Succeeded()) << outcome.output;
    const std::string built = ReadText(fromTheWindow);
    EXPECT_EQ(built, ReadText(fromTheProgram));
    // The copies must be more than equal: the line that passes bytes on, with its CR LF, and the
    // chosen baud rate are looked for in the text, which an empty or wrong sketch would not have.
    EXPECT_NE(built.find(std::string(c.controllerLine) + "\r\n"), std::string::npos) << built;
    EXPECT_NE(built.find(std::string(".begin(") + c.baud + ");"), std::string::npos) << built;
    lastBoard = c.board;
    lastBaud = QString::fromLatin1(c.baud);
    lastPort = QString::fromLatin1(c.port);
  }
}

}  // namespace
}  // namespace kanbelogen
