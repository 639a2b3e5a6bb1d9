/*
 * Builds the sketch dialog from prepared setups, drives its widgets as a user would and checks
 * what it shows and returns. MotionSetup describes one motion, and LibrarySetup reshapes that
 * setup for three; a test changes the setup before it constructs a dialog from it. Widgets are
 * reached by object name through Find, so those names are part of what is tested. After a change,
 * Problem, the accept button and Choices are compared, and a problem text goes with a disabled
 * button. Board data comes from the Arduino core installed on the machine, so the expected RAM,
 * flash and port figures depend on it.
 */
#include "ui/sketch_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "sketch/table_size.h"
#include "system/installed_core.h"

namespace kanbelogen {
namespace {

// The function-local static reads and parses the core's files on the first call and keeps the
// result for the rest of the run. Without an installed core the catalog is empty, and a test that
// picks a board by id then fails to find it in the list.
const BoardCatalog& InstalledCatalog() {
  static const BoardCatalog catalog = [] {
    const auto core = ReadInstalledCore(kDebianArduinoAvrFolder);
    return core ? ReadBoardCatalog(core->boardsText, core->platformText) : BoardCatalog{};
  }();
  return catalog;
}

/// A dialog for a motion whose tables take wiredBytes, and 84 more in wireless mode.
PluggedPort Plugged(std::string port, std::optional<UsbBoardMatch> board) {
  PluggedPort plugged;
  plugged.info.port = std::move(port);
  plugged.board = std::move(board);
  return plugged;
}

// The size of the tables is given as a function of the mode, so that the dialog can ask again when
// the user switches: for 72 it answers 72 wired and 72 + 84 = 156 wireless. The name, folder and
// ports are fixed because tests compare them with the fields and with Choices.
SketchDialogSetup MotionSetup(std::size_t wiredBytes, SketchDialogPurpose purpose) {
  SketchDialogSetup setup;
  setup.purpose = purpose;
  // Captured by value, since the function stays in the setup and is called after this one has
  // returned.
  setup.tableBytes = [wiredBytes](ConversionMode mode) {
    return wiredBytes + (mode == ConversionMode::kWireless ? 84 : 0);
  };
  setup.catalog = InstalledCatalog();
  setup.name = "walk";
  setup.folder = "/home/u/Arduino";
  // One port with a recognised board and one without, in this order: tests expect the first as the
  // upload default and the second at index 1 of the port list.
  setup.ports = {Plugged("/dev/ttyACM0", UsbBoardMatch{"arduino:avr:uno", "Arduino Uno"}),
                 Plugged("/dev/ttyUSB0", std::nullopt)};
  return setup;
}

// Searches the dialog's whole widget tree for a child of this type with this object name. A miss
// is recorded with EXPECT_NE because the ASSERT macros return without a value, which a function
// returning a pointer does not allow.
template <typename Widget>
Widget* Find(SketchDialog& dialog, const char* name) {
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Finds the entry by the board id stored as its item data, not by the shown name, and selects it,
// so that the dialog reacts as to a user's pick. findData gives -1 for an unknown id, and the
// assertion then leaves this helper before the index is set.
void ChooseBoard(SketchDialog& dialog, const char* id) {
  auto* boards = Find<QComboBox>(dialog, "boardList");
  const int at = boards->findData(QString::fromLatin1(id));
  ASSERT_GE(at, 0) << id;
  boards->setCurrentIndex(at);
}

// Keeps the list's order, so a comparison checks which entries are offered and also how they are
// arranged.
QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

TEST(SketchDialog, StartsFromTheLastConversionAndTheUno) {
  SketchDialogSetup setup = MotionSetup(72, SketchDialogPurpose::kSave);
  // Wireless adds 84 B to the 72, hence the 156 B in the figures below. That is within the Uno's
  // 2048 B, which is why the flash box starts clear.
  setup.mode = ConversionMode::kWireless;
  SketchDialog dialog(setup);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("スケッチとして保存"));
  EXPECT_TRUE(Find<QRadioButton>(dialog, "modeWireless")->isChecked());
  EXPECT_EQ(Find<QComboBox>(dialog, "boardList")->currentText(),
            QStringLiteral("Arduino UNO（uno）"));
  EXPECT_EQ(Items(Find<QComboBox>(dialog, "serialPortList")), QStringList{"Serial"});
  EXPECT_EQ(Find<QComboBox>(dialog, "baudList")->currentText(), QStringLiteral("115200"));
  EXPECT_FALSE(Find<QCheckBox>(dialog, "flashTables")->isChecked());
  EXPECT_EQ(Find<QLabel>(dialog, "tableFigures")->text(),
            QStringLiteral("テーブル 156 B / Arduino UNO の RAM 2048 B"));
  EXPECT_EQ(Find<QLineEdit>(dialog, "nameEdit")->text(), QStringLiteral("walk"));
  EXPECT_EQ(Find<QLineEdit>(dialog, "folderEdit")->text(), QStringLiteral("/home/u/Arduino"));
  EXPECT_EQ(Find<QPushButton>(dialog, "acceptButton")->text(), QStringLiteral("保存"));
  EXPECT_TRUE(dialog.Problem().isEmpty());
  const SketchChoices choices = dialog.Choices();
  EXPECT_EQ(choices.mode, ConversionMode::kWireless);
  // An assertion rather than an expectation, because the next line dereferences the board.
  ASSERT_TRUE(choices.board.has_value());
  EXPECT_EQ(choices.board->id, "uno");
  EXPECT_TRUE(choices.options.sketch);
  EXPECT_EQ(choices.options.baud, 115200u);
  EXPECT_FALSE(choices.options.flash);
  EXPECT_EQ(choices.options.serialPort, "Serial");
  EXPECT_EQ(choices.options.prefix, "");
  EXPECT_EQ(choices.name, "walk");
  EXPECT_EQ(choices.folder, "/home/u/Arduino");
}

// The choices remembered from an earlier dialog, as the setup brings them.
TEST(SketchDialog, StartsFromTheChoicesItIsGiven) {
  // In each case, remembered edits a fresh setup, a dialog is built from it, and check looks at
  // that dialog. No case sees what another one left behind.
  const struct {
    const char* name;
    std::function<void(SketchDialogSetup&)> remembered;
    std::function<void(SketchDialog&)> check;
  } cases[] = {
      {"board, serial port, baud, flash and prefix",
       [](SketchDialogSetup& setup) {
         setup.boardId = "mega:cpu=atmega2560";
         setup.serialPort = "Serial2";
         // The rate is remembered as text, the way the box shows it, and comes out of Choices as a
         // number.
         setup.baud = "57600";
         // 72 B are far below the Mega's 8192 B, so the automatic rule would leave the box clear;
         // a remembered true has to win over it.
         setup.flash = true;
         setup.prefix = "wk_";
       },
       [](SketchDialog& dialog) {
         const SketchChoices choices = dialog.Choices();
         ASSERT_TRUE(choices.board.has_value());
         EXPECT_EQ(choices.board->id, "mega:cpu=atmega2560");
         EXPECT_EQ(choices.options.serialPort, "Serial2");
         EXPECT_EQ(choices.options.baud, 57600u);
         EXPECT_TRUE(choices.options.flash) << "chosen, though the tables fit the RAM";
         EXPECT_EQ(choices.options.prefix, "wk_");
         auto* bauds = Find<QComboBox>(dialog, "baudList");
         // Checks that the rate is selected as an entry of the list and is not just text in the
         // box; the 250000 case below shows the other outcome, index -1.
         EXPECT_EQ(bauds->currentIndex(), bauds->findText(QStringLiteral("57600")));
       }},
      {"a serial port the board does not have gives its pin port",
       [](SketchDialogSetup& setup) {
         setup.boardId = "leonardo";
         // The Leonardo offers Serial and Serial1, so Serial3 cannot be kept, and the dialog falls
         // back to the port it chooses by itself for that board.
         setup.serialPort = "Serial3";
       },
       [](SketchDialog& dialog) { EXPECT_EQ(dialog.Choices().options.serialPort, "Serial1"); }},
      {"a baud rate the list does not hold",
       [](SketchDialogSetup& setup) { setup.baud = "250000"; },
       [](SketchDialog& dialog) {
         EXPECT_EQ(dialog.Choices().options.baud, 250000u);
         EXPECT_EQ(Find<QComboBox>(dialog, "baudList")->currentIndex(), -1);
       }},
      {"the upload port used last, though no port was found",
       [](SketchDialogSetup& setup) {
         setup.purpose = SketchDialogPurpose::kUpload;
         // With no entries to select, the remembered path can stand only as the box's own text,
         // and it must still reach Choices.
         setup.ports.clear();
         setup.port = "/dev/ttyUSB3";
       },
       [](SketchDialog& dialog) { EXPECT_EQ(dialog.Choices().port, "/dev/ttyUSB3"); }},
      {"the upload port used last among those found",
       [](SketchDialogSetup& setup) {
         setup.purpose = SketchDialogPurpose::kUpload;
         setup.port = "/dev/ttyUSB0";
       },
       [](SketchDialog& dialog) {
         auto* ports = Find<QComboBox>(dialog, "portList");
         EXPECT_EQ(ports->currentText(), QStringLiteral("/dev/ttyUSB0"));
         // Without a remembered port the list starts on the first entry, so index 1 can only come
         // from the setup.
         EXPECT_EQ(ports->currentIndex(), 1);
       }},
  };
  for (const auto& testCase : cases) {
    // Adds the case's name to a failure message, since the cases run through the same lines.
    SCOPED_TRACE(testCase.name);
    SketchDialogSetup setup = MotionSetup(72, SketchDialogPurpose::kSave);
    testCase.remembered(setup);
    SketchDialog dialog(setup);
    testCase.check(dialog);
  }
}

TEST(SketchDialog, PutsTablesInFlashWhenTheyDoNotFitTheBoardsRamUnlessTheUserChose) {
  SketchDialog dialog(MotionSetup(2000, SketchDialogPurpose::kSave));
  auto* flash = Find<QCheckBox>(dialog, "flashTables");
  auto* figures = Find<QLabel>(dialog, "tableFigures");
  EXPECT_FALSE(flash->isChecked());  // 2000 B fit 2048 B in wired mode
  // click() sends the clicked signal as a mouse press does, where setChecked would send toggled
  // alone.
  Find<QRadioButton>(dialog, "modeWireless")->click();
  EXPECT_TRUE(flash->isChecked());  // 2084 B do not
  EXPECT_EQ(figures->text(),
            QStringLiteral("テーブル 2084 B / Arduino UNO の RAM 2048 B（RAM に収まりません）"));
  ChooseBoard(dialog, "mega:cpu=atmega2560");
  // 2084 B fit the Mega's 8192 B, so the box is cleared again: the automatic choice works in both
  // directions until the user has touched the box.
  EXPECT_FALSE(flash->isChecked());
  EXPECT_EQ(figures->text(),
            QStringLiteral("テーブル 2084 B / Arduino Mega or Mega 2560 (ATmega2560 (Mega 2560)) "
                           "の RAM 8192 B"));
  ChooseBoard(dialog, "nano:cpu=atmega168");
  EXPECT_TRUE(flash->isChecked());
  // Once the user has chosen, another board keeps the choice.
  flash->click();
  EXPECT_FALSE(flash->isChecked());
  ChooseBoard(dialog, "uno");
  // The automatic rule would tick the box here, as 2084 B exceed the Uno's 2048 B and did so
  // above. That it stays clear shows the user's click outranking the rule.
  EXPECT_FALSE(flash->isChecked());
  EXPECT_FALSE(dialog.Choices().options.flash);
}

TEST(SketchDialog, OffersTheBoardsSerialPortsWithItsPinPortFirstChosen) {
  SketchDialog dialog(MotionSetup(72, SketchDialogPurpose::kSave));
  auto* ports = Find<QComboBox>(dialog, "serialPortList");
  ChooseBoard(dialog, "leonardo");
  EXPECT_EQ(Items(ports), (QStringList{"Serial", "Serial1"}));
  // The pin port is preselected even though it is not the first entry: on this board Serial is the
  // USB connection.
  EXPECT_EQ(ports->currentText(), QStringLiteral("Serial1"));
  EXPECT_EQ(dialog.Choices().options.serialPort, "Serial1");
  ChooseBoard(dialog, "mega:cpu=atmega2560");
  EXPECT_EQ(Items(ports), (QStringList{"Serial", "Serial1", "Serial2", "Serial3"}));
  // The Mega has a Serial1 too, yet the selection moves to Serial: a board change goes to the new
  // board's pin port instead of keeping a port of the same name.
  EXPECT_EQ(ports->currentText(), QStringLiteral("Serial"));
  ports->setCurrentText(QStringLiteral("Serial3"));
  EXPECT_EQ(dialog.Choices().options.serialPort, "Serial3");
  ChooseBoard(dialog, "gemma");
  // A board with no usable serial port leaves nothing to select, so the dialog reports a problem,
  // which also blocks the save.
  EXPECT_EQ(dialog.Problem(),
            QStringLiteral("Arduino Gemma にはスケッチが使えるシリアルポートがありません。"));
  EXPECT_FALSE(Find<QPushButton>(dialog, "acceptButton")->isEnabled());
}

TEST(SketchDialog, TakesOnlyChoicesThatMakeASketch) {
  SketchDialog dialog(MotionSetup(72, SketchDialogPurpose::kSave));
  auto* accept = Find<QPushButton>(dialog, "acceptButton");
  auto* problem = Find<QLabel>(dialog, "problemLabel");
  // The rows run in order on one dialog, and the fields keep their values. Each wrong value is
  // followed by a valid one for the same field before the next field is tried, so that one problem
  // stands at a time. The valid rows also leave walk_, wave and /tmp for the checks at the end.
  const struct {
    const char* widget;
    QString text;
    QString problem;
  } cases[] = {
      {"prefixEdit", "9walk",
       "配列名の接頭辞には英字か _ で始まり英数字と _ だけからなる名前を指定してください。"},
      {"prefixEdit", "walk_", ""},
      {"nameEdit", "手を振る",
       "スケッチ名には英字か _ で始まり英数字と _ だけからなる名前を指定してください。"},
      {"nameEdit", "",
       "スケッチ名には英字か _ で始まり英数字と _ だけからなる名前を指定してください。"},
      {"nameEdit", "wave", ""},
      {"folderEdit", "", "保存先のフォルダを指定してください。"},
      {"folderEdit", "/tmp", ""},
  };
  for (const auto& c : cases) {
    Find<QLineEdit>(dialog, c.widget)->setText(c.text);
    // The same problem has to show in three places: the returned text, the label and the button's
    // state.
    EXPECT_EQ(dialog.Problem(), c.problem) << c.widget << " " << c.text.toStdString();
    EXPECT_EQ(problem->text(), c.problem);
    EXPECT_EQ(accept->isEnabled(), c.problem.isEmpty());
  }
  auto* baud = Find<QComboBox>(dialog, "baudList");
  // Zero is a number but not a usable rate, so it tests the lower limit rather than the parsing.
  baud->setCurrentText(QStringLiteral("0"));
  EXPECT_EQ(dialog.Problem(), QStringLiteral("通信速度には正の整数を指定してください。"));
  baud->setCurrentText(QStringLiteral("250000"));
  EXPECT_TRUE(dialog.Problem().isEmpty());
  const SketchChoices choices = dialog.Choices();
  EXPECT_EQ(choices.options.baud, 250000u);
  EXPECT_EQ(choices.options.prefix, "walk_");
  EXPECT_EQ(choices.name, "wave");
  EXPECT_EQ(choices.folder, "/tmp");
}

TEST(SketchDialog, UploadAsksForTheBoardsPortAndABoardThatTakesUploads) {
  SketchDialog dialog(MotionSetup(72, SketchDialogPurpose::kUpload));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ボードに書き込む"));
  // An upload asks for no sketch name, and the field is not created at all rather than hidden.
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit")), nullptr);
  auto* ports = Find<QComboBox>(dialog, "portList");
  // Each port with the board on it, the port of a known board shown first.
  EXPECT_EQ(Items(ports), (QStringList{"/dev/ttyACM0  Arduino Uno", "/dev/ttyUSB0"}));
  EXPECT_EQ(Find<QPushButton>(dialog, "acceptButton")->text(), QStringLiteral("書き込む"));
  EXPECT_TRUE(dialog.Problem().isEmpty());
  // The entry reads "/dev/ttyACM0  Arduino Uno", but the choice is the path alone, without the
  // board's name.
  EXPECT_EQ(dialog.Choices().port, "/dev/ttyACM0");
  ports->setCurrentText(QString());
  EXPECT_EQ(dialog.Problem(), QStringLiteral("ボードのポートを指定してください。"));
  // The port is made valid again first, so that the board is the one thing left to object to.
  ports->setCurrentText(QStringLiteral("/dev/ttyUSB0"));
  ChooseBoard(dialog, "gemma");
  // The Gemma also has no serial port for a sketch, as the save form reports; in the upload form
  // the message about uploading comes first.
  EXPECT_EQ(dialog.Problem(), QStringLiteral("Arduino Gemma にはシリアルポートから書き込めません"
                                             "（書き込み装置が要ります）。"));
}

// The bridge has no motion: only the board, the controller's baud rate and the board's port are
// asked, and a board that cannot be a bridge is refused.
TEST(SketchDialog, TheBridgeAsksOnlyTheBoardTheBaudRateAndThePort) {
  SketchDialogSetup setup = MotionSetup(0, SketchDialogPurpose::kBridge);
  // A bridge has no tables, so its form has to work without a function that tells their size.
  setup.tableBytes = nullptr;
  setup.boardId = "leonardo";
  setup.baud = "57600";
  SketchDialog dialog(setup);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ブリッジをボードに書き込む"));
  for (const char* asked : {"boardList", "baudList", "portList"}) {
    // isVisibleTo asks whether the widget would show if the dialog did. Plain isVisible would be
    // false throughout, because the dialog is not opened in the test.
    EXPECT_TRUE(Find<QWidget>(dialog, asked)->isVisibleTo(&dialog)) << asked;
  }
  // These widgets exist and are hidden, which is why Find must still return them, unlike the name
  // field checked below.
  for (const char* hidden : {"modeWired", "serialPortList", "flashTables", "prefixEdit"}) {
    EXPECT_FALSE(Find<QWidget>(dialog, hidden)->isVisibleTo(&dialog)) << hidden;
  }
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit")), nullptr);
  EXPECT_EQ(Find<QPushButton>(dialog, "acceptButton")->text(), QStringLiteral("書き込む"));
  ASSERT_TRUE(dialog.Problem().isEmpty()) << dialog.Problem().toStdString();
  const SketchChoices choices = dialog.Choices();
  ASSERT_TRUE(choices.board.has_value());
  EXPECT_EQ(choices.board->id, "leonardo");
  EXPECT_EQ(choices.options.baud, 57600u);
  EXPECT_EQ(choices.port, "/dev/ttyACM0");

  ChooseBoard(dialog, "gemma");
  EXPECT_EQ(dialog.Problem(), QStringLiteral("Arduino Gemma にはシリアルポートから書き込めません"
                                             "（書き込み装置が要ります）。"));
  EXPECT_FALSE(Find<QPushButton>(dialog, "acceptButton")->isEnabled());
  // Returning to a board that can be written clears the board's problem, so that the rate of 0 is
  // what gets reported.
  ChooseBoard(dialog, "uno");
  Find<QComboBox>(dialog, "baudList")->setCurrentText(QStringLiteral("0"));
  EXPECT_EQ(dialog.Problem(), QStringLiteral("通信速度には正の整数を指定してください。"));

  // A chip with no serial port the sketch knows can be written, but cannot pass bytes on.
  setup.catalog = ReadBoardCatalog(
      "tiny.name=Tiny Board\ntiny.upload.protocol=arduino\ntiny.build.mcu=attiny85\n", "");
  // The setup still holds a valid rate and ports, and the catalog text gives the board an upload
  // protocol, so its missing serial port is the remaining reason to refuse.
  setup.boardId = "tiny";
  SketchDialog tiny(setup);
  EXPECT_EQ(tiny.Problem(),
            QStringLiteral("Tiny Board にはブリッジに使えるシリアルポートがありません。"));
  EXPECT_FALSE(Find<QPushButton>(tiny, "acceptButton")->isEnabled());
}

TEST(SketchDialog, WithoutACoreSavesForAnyPortAndSaysWhyItCannotUpload) {
  SketchDialogSetup setup = MotionSetup(5000, SketchDialogPurpose::kSave);
  setup.catalog = {};
  setup.coreMissing = "コアがありません";
  SketchDialog dialog(setup);
  EXPECT_FALSE(Find<QComboBox>(dialog, "boardList")->isEnabled());
  EXPECT_EQ(Find<QLabel>(dialog, "coreMissingNote")->text(), QStringLiteral("コアがありません"));
  // With no board to narrow the list, the four port names are offered together.
  EXPECT_EQ(Items(Find<QComboBox>(dialog, "serialPortList")),
            (QStringList{"Serial", "Serial1", "Serial2", "Serial3"}));
  // 5000 B would not fit an Uno, but without a board there is no RAM to compare with, so the box
  // stays clear and the figures give the size alone.
  EXPECT_FALSE(Find<QCheckBox>(dialog, "flashTables")->isChecked());
  EXPECT_EQ(Find<QLabel>(dialog, "tableFigures")->text(), QStringLiteral("テーブル 5000 B"));
  EXPECT_TRUE(dialog.Problem().isEmpty());
  EXPECT_FALSE(dialog.Choices().board.has_value());

  // The same missing core that a save tolerates stops an upload, and its explanation becomes the
  // problem text.
  setup.purpose = SketchDialogPurpose::kUpload;
  SketchDialog upload(setup);
  EXPECT_EQ(upload.Problem(), QStringLiteral("コアがありません"));
}

/// A library of three motions of poses, 27 bytes each (84 more each in wireless mode).
SketchDialogSetup LibrarySetup(SketchDialogPurpose purpose, int poses = 1) {
  SketchDialogSetup setup = MotionSetup(0, purpose);
  std::string script;
  // One line a pose, moving channel 0; the remainder keeps the value between 0 and 89, so pose 90
  // starts again at 0.
  for (int pose = 0; pose < poses; ++pose) script += "0+" + std::to_string(pose % 90) + "\r\n";
  const ConversionResult motion = ConvertMotion(script, {});
  // The same converted motion stands under three names, so the sizes are equal. The third file
  // name cannot serve as an identifier, so its motion goes by motion_3.
  setup.library = {{"bow.msf", "bow", motion},
                   {"walk.msf", "walk", motion},
                   {"手を振る.msf", "motion_3", motion}};
  // Replaces MotionSetup's function with the sum over the motions, on a copy of the library that
  // stays valid after this function returns. With one pose each, wired mode gives 3 x 27 = 81 B.
  setup.tableBytes = [motions = setup.library](ConversionMode mode) {
    std::size_t bytes = 0;
    for (const LibraryMotion& m : motions) bytes += TableBytes(m.result, mode);
    return bytes;
  };
  setup.name = "motions";
  return setup;
}

bool Shown(SketchDialog& dialog, const char* name) {
  return Find<QWidget>(dialog, name)->isVisibleTo(&dialog);
}

TEST(SketchDialog, TheLibraryFormListsTheMotionsAndChoosesByASerialLineFirst) {
  SketchDialog dialog(LibrarySetup(SketchDialogPurpose::kSave));
  auto* motions = Find<QListWidget>(dialog, "libraryMotions");
  // Stops here on a wrong count, because item() returns null for a row that does not exist and the
  // next lines dereference it.
  ASSERT_EQ(motions->count(), 3);
  EXPECT_EQ(motions->item(0)->text(), QStringLiteral("1 bow（bow.msf）"));
  EXPECT_EQ(motions->item(2)->text(), QStringLiteral("3 motion_3（手を振る.msf）"));
  EXPECT_TRUE(Find<QRadioButton>(dialog, "chooseSerial")->isChecked());
  EXPECT_TRUE(Shown(dialog, "choosePortList"));
  // The inputs of the two methods not chosen stay hidden until their radio button is clicked.
  EXPECT_FALSE(Shown(dialog, "pinsEdit"));
  EXPECT_FALSE(Shown(dialog, "sequenceEdit"));
  EXPECT_EQ(Find<QLabel>(dialog, "tableFigures")->text(),
            QStringLiteral("テーブル 81 B / Arduino UNO の RAM 2048 B"));
  // On an Uno the chooser's line comes on the robot's own Serial: the dialog says how they share
  // it.
  EXPECT_EQ(Find<QComboBox>(dialog, "choosePortList")->currentText(), QStringLiteral("Serial"));
  EXPECT_TRUE(Shown(dialog, "sharedPortNote"));
  EXPECT_TRUE(dialog.Problem().isEmpty()) << dialog.Problem().toStdString();
  EXPECT_EQ(dialog.Choices().library.method, LibraryChoice::Method::kSerial);
  EXPECT_EQ(dialog.Choices().library.commandPort, "Serial");
  // The Leonardo's frames go out of Serial1; the line comes on its USB Serial, not shared.
  ChooseBoard(dialog, "leonardo");
  EXPECT_EQ(Find<QComboBox>(dialog, "choosePortList")->currentText(), QStringLiteral("Serial"));
  EXPECT_EQ(dialog.Choices().options.serialPort, "Serial1");
  EXPECT_FALSE(Shown(dialog, "sharedPortNote"));
}

TEST(SketchDialog, TheLibrarysButtonsAndOrderReadAsTheCommandLineReadsThem) {
  SketchDialog dialog(LibrarySetup(SketchDialogPurpose::kSave));
  auto* accept = Find<QPushButton>(dialog, "acceptButton");
  Find<QRadioButton>(dialog, "choosePins")->click();
  EXPECT_TRUE(Shown(dialog, "pinsEdit"));
  EXPECT_FALSE(Shown(dialog, "choosePortList"));
  auto* pins = Find<QLineEdit>(dialog, "pinsEdit");
  EXPECT_EQ(pins->text(), QStringLiteral("2=bow,3=walk,4=motion_3"));
  EXPECT_TRUE(accept->isEnabled());
  // Each pair is a pin and a motion index counted from 0, although the list and the messages
  // number the motions from 1: 3=walk becomes {3, 1}.
  EXPECT_EQ(dialog.Choices().library.buttons, (std::vector<PinButton>{{2, 0}, {3, 1}, {4, 2}}));
  // walk is a known motion and the first pair is valid, so pin 0 is the sole objection.
  pins->setText(QStringLiteral("2=bow,0=walk"));
  EXPECT_EQ(dialog.Problem(), QStringLiteral("ピン 0 はロボットにフレームを送るシリアルポートのピン"
                                             "なので、ボタンには使えません。"));
  EXPECT_FALSE(accept->isEnabled());
  pins->setText(QStringLiteral("2=jump"));
  EXPECT_EQ(dialog.Problem(),
            QStringLiteral("jump というモーションはありません（番号は 1〜3、名前は "
                           "bow, walk, motion_3）。"));
  Find<QRadioButton>(dialog, "chooseSequence")->click();
  // The pins field still holds the wrong 2=jump. No problem is reported, because the text of a
  // method that is not chosen does not count.
  EXPECT_TRUE(dialog.Problem().isEmpty());
  auto* order = Find<QLineEdit>(dialog, "sequenceEdit");
  EXPECT_EQ(order->text(), QStringLiteral("bow,walk,motion_3"));
  order->setText(QStringLiteral("walk,1,walk"));
  Find<QCheckBox>(dialog, "onceCheck")->click();
  const SketchChoices choices = dialog.Choices();
  EXPECT_EQ(choices.library.method, LibraryChoice::Method::kSequence);
  // Names and numbers may be mixed and motions may repeat: walk is index 1, and the number 1 is
  // the first motion, index 0.
  EXPECT_EQ(choices.library.sequence, (std::vector<std::size_t>{1, 0, 1}));
  EXPECT_TRUE(choices.library.once);
  order->setText(QString());
  EXPECT_FALSE(accept->isEnabled());
}

TEST(SketchDialog, TheLibrarysFirstChoicesAreTheRememberedOnesWhenTheyStillRead) {
  SketchDialogSetup setup = LibrarySetup(SketchDialogPurpose::kUpload);
  setup.chooseMethod = LibraryChoice::Method::kPins;
  setup.pins = "5=walk";
  setup.sequence = "run,walk";  // no motion is called run here: the default instead
  setup.once = true;
  SketchDialog dialog(setup);
  EXPECT_TRUE(Find<QRadioButton>(dialog, "choosePins")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(dialog, "pinsEdit")->text(), QStringLiteral("5=walk"));
  // The unreadable order is replaced as a whole; walk is not rescued from it. The field is filled
  // in although the pins method is the one chosen.
  EXPECT_EQ(Find<QLineEdit>(dialog, "sequenceEdit")->text(), QStringLiteral("bow,walk,motion_3"));
  EXPECT_TRUE(Find<QCheckBox>(dialog, "onceCheck")->isChecked());
}

// The library's tables are summed against the board: in flash when the RAM is too small, and
// refused, naming the largest motions, when not even the flash holds them.
TEST(SketchDialog, TheLibrarysTablesGoToFlashOrAreRefusedNamingTheLargest) {
  SketchDialog large(LibrarySetup(SketchDialogPurpose::kSave, 30));  // 3 x 810 B
  // 30 poses of 27 B make 810 B a motion and 2430 B together, more than the Uno's 2048 B of RAM.
  EXPECT_TRUE(Find<QCheckBox>(large, "flashTables")->isChecked());
  EXPECT_TRUE(large.Problem().isEmpty());
  SketchDialog huge(LibrarySetup(SketchDialogPurpose::kSave, 256));  // 3 x 6912 B
  ChooseBoard(huge, "nano:cpu=atmega168");                           // 14336 B of flash
  // 256 poses of 27 B make 6912 B a motion, and three of them 20736 B, which exceeds the 14336 B
  // of flash as well, so moving the tables there cannot help.
  EXPECT_EQ(huge.Problem(),
            QStringLiteral("3 つのモーションのテーブル 20736 B は Arduino Nano (ATmega168) の"
                           "フラッシュ 14336 B に収まりません（大きいモーション: bow.msf 6912 B、"
                           "walk.msf 6912 B、手を振る.msf 6912 B）。"));
  EXPECT_FALSE(Find<QPushButton>(huge, "acceptButton")->isEnabled());
}

TEST(SketchDialog, ShowsWhatTheBoardCannotHoldBeforeSavingOrWriting) {
  SketchDialogSetup setup = MotionSetup(27, SketchDialogPurpose::kUpload);
  SketchDialog plain(setup);
  // Without a warning the label still exists but takes no place in the dialog.
  EXPECT_FALSE(Shown(plain, "warningLabel"));
  // The lines are separated by CR LF here, while the label is expected to show them with LF alone,
  // below a heading of its own.
  setup.warning =
      "2行目: チャンネル 0 の値 100.5 は 0〜255 に収まりません。\r\n5行目: 待ち時間 -5 "
      "ms は負の値です（Arduino の delay() では約49.7日待ちます）。";
  SketchDialog warned(setup);
  EXPECT_TRUE(Shown(warned, "warningLabel"));
  EXPECT_EQ(
      Find<QLabel>(warned, "warningLabel")->text(),
      QStringLiteral("ボードが持てない値があります:\n2行目: チャンネル 0 の値 100.5 は 0〜255 "
                     "に収まりません。\n5行目: 待ち時間 -5 ms は負の値です（Arduino の "
                     "delay() では約49.7日待ちます）。"));
}

}  // namespace
}  // namespace kanbelogen
