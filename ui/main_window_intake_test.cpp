// The robot folder drop and the motion list, through the window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "robot/fake_file_system.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"
#include "sketch/sketch_writer.h"
#include "ui/choice_list.h"
#include "ui/drop_target_label.h"
#include "ui/main_window.h"
#include "ui/scripted_message_service.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// The expected texts are compared whole with what the window shows, so the CR LF between the two
// sentences has to match as well.
constexpr char kNoIni[] =
    "有効なiniファイルが見つかりませんでした。\r\n"
    "カンベロ用のiniファイルが格納されているフォルダを指定してください。";
constexpr char kBadHome[] =
    "iniファイル内の値が不正でした。\r\n"
    "「ホーム」データが不正もしくは見つかりませんでした。";
constexpr char kBadDirection[] =
    "iniファイル内の値が不正でした。\r\n"
    "「回転方向」データが不正もしくは見つかりませんでした。";
constexpr char kNotAFolder[] = "有効なフォルダを指定してください。";

// Per channel the value of its key; std::nullopt leaves the key out.
using ChannelValues = std::array<std::optional<std::string>, kChannelCount>;

// Channel k gets base + k, so Homes(90) is "90", "91", "92" and so on. No two channels share a
// value, which makes a swapped or shifted channel show up in the converted text. The values are
// strings because they go into INI text as they stand.
ChannelValues Homes(int base) {
  ChannelValues values;
  for (int k = 0; k < kChannelCount; ++k) values[k] = std::to_string(base + k);
  return values;
}

// Channel 0 and each channel divisible by minusEvery get "-", the others "+": Directions(3) starts
// - + + - + +, and Directions(1) is "-" throughout. minusEvery is a divisor and must not be 0.
ChannelValues Directions(int minusEvery) {
  ChannelValues values;
  for (int k = 0; k < kChannelCount; ++k) values[k] = k % minusEvery == 0 ? "-" : "+";
  return values;
}

// Writes one INI section with CR LF line ends, for example "[Direction]", "M0=-", "M1=+". A
// channel without a value gets no line at all, which is different from a line with nothing after
// the "=". The key parameter lets a test vary the letter case of the key.
std::string Section(const std::string& name, const ChannelValues& values,
                    const std::string& key = "M") {
  std::string text = "[" + name + "]\r\n";
  for (int k = 0; k < kChannelCount; ++k) {
    if (values[k]) text += key + std::to_string(k) + "=" + *values[k] + "\r\n";
  }
  return text;
}

// The defaults are the same as those of Robot below, so that Ini() and Robot() describe one
// calibration. Change them together.
std::string Ini(const ChannelValues& home = Homes(90),
                const ChannelValues& direction = Directions(3)) {
  return Section("HomePosition", home) + Section("Direction", direction);
}

// The calibration of a robot whose INI file holds home and direction.
RobotCalibration Robot(const ChannelValues& home = Homes(90),
                       const ChannelValues& direction = Directions(3)) {
  // Both values have the same type, so exchanging them would still compile. The order has to stay
  // home first, then direction.
  return {home, direction};
}

// A script whose converted tables show every channel's home position and direction.
const std::string kEveryChannel =
    "0+1,1+1,2+1,3+1,4+1,5+1,6+1,7+1,8+1,9+1,10+1,11+1,12+1,13+1,14+1,15+1,16+1,17+1,18+1,"
    "19+1\r\nE\r\n";

// "line 1" CR LF ... "line n" CR LF.
std::string Lines(int count) {
  // A longer result begins with the shorter one: Lines(300) starts with exactly Lines(256), which
  // the test of the line limit relies on.
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// u8string gives char8_t units, which do not convert to std::string, so the bytes are copied over
// one by one. The result is UTF-8, as QString::fromStdString expects.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class MainWindowIntakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this run's own: other runs of the same test may share the temporary folder.
    std::string pattern =
        (fs::path(::testing::TempDir()) /
         (std::string("kanbelogen-window-intake-") +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-XXXXXX"))
            .string();
    // mkdtemp overwrites the six X characters in the buffer it is given, so pattern holds the name
    // of the new folder afterwards and can be taken as root_.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    OpenWindow(RealFileSystem());
  }
  void TearDown() override {
    // The window is closed before its folder is deleted, so it never stands open over files that
    // are gone.
    window_.reset();
    fs::remove_all(root_);
  }

  // Also replaces a window that is already open, which is how a test moves from the real file
  // system to fake_. The file system is passed by reference and has to outlive the window.
  void OpenWindow(FileSystem& fileSystem) {
    window_ = std::make_unique<MainWindow>(messages_, fileSystem);
    window_->show();
    // Handles the events that show() has queued, so the window is in its shown state before a test
    // sends it keys or drops.
    QApplication::processEvents();
  }

  // A folder under the test's own folder holding files (name, bytes).
  fs::path Folder(const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& files) {
    // Going through std::u8string tells the path that the bytes are UTF-8, so Japanese names do
    // not depend on the platform's narrow encoding.
    const fs::path folder = root_ / fs::path(std::u8string(name.begin(), name.end()));
    // An existing folder is no error and keeps its files. A test may therefore call Folder twice
    // with one name: files named again are overwritten, the others stay.
    fs::create_directories(folder);
    for (const auto& [file, bytes] : files) {
      // Binary mode keeps CR LF and lone CR or LF as given. The stream is a temporary, closed at
      // the end of the statement, so the bytes are in the file before a test drops the folder.
      std::ofstream(folder / fs::path(std::u8string(file.begin(), file.end())), std::ios::binary)
          << bytes;
    }
    return folder;
  }

  // Calls the window's entry point directly, without drag events; the desktop shell test covers
  // the way through the label.
  void Drop(const std::vector<fs::path>& paths) {
    QStringList list;
    for (const fs::path& path : paths) list.append(QString::fromStdString(Utf8(path)));
    window_->TakeInDroppedFolder(list);
  }

  std::vector<std::string> ListEntries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < motionList()->count(); ++i)
      entries.push_back(motionList()->itemText(i).toStdString());
    return entries;
  }
  // The user picks the entry below the current one with the keyboard.
  void ChooseNextEntry() { QTest::keyClick(motionList(), Qt::Key_Down); }

  // The messages belong to the fixture, not to the window, so the result covers the whole test so
  // far, also across a second OpenWindow.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : messages_.shown()) texts.push_back(shown.text);
    return texts;
  }
  std::vector<std::string> MessageTitles() const {
    std::vector<std::string> titles;
    for (const auto& shown : messages_.shown()) titles.push_back(shown.title);
    return titles;
  }

  // Converts a script that moves every channel, replacing the motion and the result: what the
  // user sees of the calibration that the window holds.
  std::string ConvertEveryChannel() {
    // Both boxes are overwritten from here on, so a test checks MotionText and ResultText before
    // it calls this.
    window_->SetMotionText(kEveryChannel);
    window_->Convert(ConversionMode::kWired);
    return window_->ResultText();
  }
  // What ConvertEveryChannel shows with calibration.
  static std::string EveryChannelWith(const RobotCalibration& calibration) {
    // The expected text comes from the conversion functions themselves, without the window. A
    // comparison with it tests which calibration the window passes on, not the rules of
    // conversion.
    return WriteResultText(ConvertMotion(kEveryChannel, calibration), ConversionMode::kWired);
  }

  // Looked up on each call, because OpenWindow may have replaced the window and with it the list.
  // The object name has to match the one the window gives its list.
  ChoiceList* motionList() const {
    return window_->findChild<ChoiceList*>(QStringLiteral("motionList"));
  }
  QPlainTextEdit* motionBox() const {
    return window_->findChild<QPlainTextEdit*>(QStringLiteral("motionBox"));
  }

  fs::path root_;
  ScriptedMessageService messages_;
  FakeFileSystem fake_;
  // Declared last and so destroyed first, before messages_ and fake_, which the window is built
  // on.
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowIntakeTest, ADropListsTheMotionFilesAndLoadsTheFirst) {
  const fs::path robot = Folder("ロボット", {{"歩く.msf", "WALK\r\n"},
                                             {"bow.msf", ";おじぎ\r\nS10\r\n"},
                                             {"Dance.MSF", "DANCE\r\n"},
                                             {"kanbelo.ini", Ini()},
                                             {"notes.txt", "not listed"}});
  Drop({robot});
  EXPECT_TRUE(messages_.shown().empty());
  // The order ignores letter case: by plain byte values "Dance.MSF" would come before "bow.msf",
  // since "D" is less than "b". The INI file and notes.txt are not listed.
  EXPECT_EQ(ListEntries(), (std::vector<std::string>{"bow.msf", "Dance.MSF", "歩く.msf"}));
  EXPECT_EQ(motionList()->currentIndex(), 0);
  EXPECT_EQ(window_->MotionText(), ";おじぎ\r\nS10\r\n");
  motionList()->Select(2);
  EXPECT_EQ(window_->MotionText(), "WALK\r\n");
  // Checked after a second motion was loaded, so it also shows that changing the motion leaves the
  // calibration alone.
  EXPECT_EQ(ConvertEveryChannel(), EveryChannelWith(Robot()));
}

TEST_F(MainWindowIntakeTest, AFolderDroppedFromTheDesktopShellIsTakenIn) {
  const fs::path robot = Folder("robot", {{"walk.msf", "WALK\r\n"}, {"robot.ini", Ini()}});
  auto* label = window_->findChild<DropTargetLabel*>(QStringLiteral("dropTarget"));
  ASSERT_NE(label, nullptr);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(Utf8(robot)))});
  // The events go straight to the label in the order of a real drag, enter and then drop. They
  // hold only a pointer to mime, which must live until both are sent.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(label, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(label, &drop);
  EXPECT_EQ(ListEntries(), std::vector<std::string>{"walk.msf"});
  EXPECT_EQ(window_->MotionText(), "WALK\r\n");
}

TEST_F(MainWindowIntakeTest, ConversionsUseTheCalibrationTakenIn) {
  const std::string script = ";wave\r\nS10\r\n0+10,1-10,3+5\r\nW100\r\nE\r\n";
  const fs::path robot = Folder("robot", {{"wave.msf", script}, {"robot.ini", Ini()}});
  Drop({robot});
  window_->Convert(ConversionMode::kWired);
  const std::string expected =
      WriteResultText(ConvertMotion(script, Robot()), ConversionMode::kWired);
  EXPECT_EQ(window_->ResultText(), expected);
  // Guards the check above: if an empty calibration gave the same text, a window that ignored the
  // INI file would pass too.
  EXPECT_NE(expected,
            WriteResultText(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWired));
}

TEST_F(MainWindowIntakeTest, NoIniFileShowsItsMessageAndLeavesTheBoxes) {
  const fs::path robot = Folder("robot", {{"walk.msf", "WALK\r\n"}, {"robot.ini.bak", Ini()}});
  // A folder whose name ends in .ini must not count as an INI file, just as robot.ini.bak must
  // not.
  fs::create_directories(robot / "folder.ini");
  window_->SetMotionText("typed\r\n");
  window_->SetResultText("result\r\n");
  // -1 is a count the list cannot have, so a message that never opened is not mistaken for an
  // emptied list.
  int listedWhileOpen = -1;
  std::string motionWhileOpen;
  // The callback runs while the message is open and records the state in the middle of the drop,
  // which the checks after Drop could not tell apart from a list emptied later.
  messages_.WhileOpen([&](const ScriptedMessageService::Shown&) {
    listedWhileOpen = motionList()->count();
    motionWhileOpen = window_->MotionText();
  });
  Drop({robot});
  EXPECT_EQ(listedWhileOpen, 0) << "the list is emptied before the message";
  EXPECT_EQ(motionWhileOpen, "typed\r\n");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoIni});
  EXPECT_EQ(MessageTitles(), std::vector<std::string>{"エラー"});
  EXPECT_EQ(motionList()->count(), 0);
  EXPECT_EQ(motionList()->currentIndex(), -1);
  EXPECT_EQ(window_->MotionText(), "typed\r\n");
  EXPECT_EQ(window_->ResultText(), "result\r\n");
}

TEST_F(MainWindowIntakeTest, AnIniWithoutMotionFilesReadsTheCalibrationSilently) {
  const fs::path robot = Folder("robot", {{"robot.ini", Ini(Homes(100))}, {"walk.txt", "W"}});
  window_->SetMotionText("typed\r\n");
  Drop({robot});
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(motionList()->count(), 0);
  EXPECT_EQ(window_->MotionText(), "typed\r\n");
  // With no message and no motion, a drop that worked looks like one that was ignored. Only a
  // conversion shows that the INI file was read.
  EXPECT_EQ(ConvertEveryChannel(), EveryChannelWith(Robot(Homes(100))));
}

TEST_F(MainWindowIntakeTest, OnlyTheFirstDroppedItemCounts) {
  const fs::path first = Folder("first", {{"a.msf", "A\r\n"}, {"robot.ini", Ini()}});
  const fs::path second = Folder("second", {{"b.msf", "B\r\n"}, {"robot.ini", Ini()}});
  Drop({first, second});
  EXPECT_EQ(ListEntries(), std::vector<std::string>{"a.msf"});
  EXPECT_EQ(window_->MotionText(), "A\r\n");

  // A file first: not a folder, even though a folder follows it.
  window_->SetMotionText("typed\r\n");
  int listedWhileOpen = -1;
  messages_.WhileOpen(
      [&](const ScriptedMessageService::Shown&) { listedWhileOpen = motionList()->count(); });
  // The path names an existing file, so the refusal is about it not being a folder rather than
  // about a missing path.
  Drop({first / "a.msf", second});
  EXPECT_EQ(listedWhileOpen, 0) << "the list is emptied before the message";
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotAFolder});
  EXPECT_EQ(MessageTitles(), std::vector<std::string>{"エラー"});
  EXPECT_EQ(motionList()->count(), 0);
  EXPECT_EQ(window_->MotionText(), "typed\r\n");
  // The calibration of the first folder stays.
  EXPECT_EQ(ConvertEveryChannel(), EveryChannelWith(Robot()));
}

// The rules of the intake (which files list, which INI file counts, which values pass, what a
// failure keeps) are the folder intake's, tested in robot/folder_intake_test.cpp. Here: the
// window applies what the intake returns for a folder, whatever rule decided it: the list
// shows its motions and the first is loaded, or its message is shown over an emptied list and
// the boxes stay; either way the conversions use the calibration it returns.
TEST_F(MainWindowIntakeTest, TheWindowAppliesWhatTheIntakeReturns) {
  ChannelValues badHome = Homes(90);
  badHome[7] = "abc";
  ChannelValues missingDirection = Directions(2);
  missingDirection[12] = std::nullopt;
  ChannelValues goodHomes = Homes(90);
  goodHomes[2] = " 90 ";
  goodHomes[3] = "12.5";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
  };
  // The table holds only input. What each case should lead to is asked of TakeInRobotFolder in the
  // loop, so a changed intake rule needs no change here.
  const std::vector<Case> cases = {
      {"names",
       {{"WALK.MSF", "1\r\n"},
        {"walk.msf.bak", "3\r\n"},
        {"walkmsf", "4\r\n"},
        {"robot.ini", Ini(goodHomes)}}},
      {"two-ini", {{"walk.msf", "W\r\n"}, {"A.ini", Ini()}, {"b.ini", Ini(Homes(70))}}},
      {"last-ini-bad", {{"walk.msf", "W\r\n"}, {"A.ini", Ini()}, {"b.ini", Ini(badHome)}}},
      {"bad-direction", {{"w.msf", "W\r\n"}, {"robot.ini", Ini(Homes(80), missingDirection)}}},
      {"letter-case",
       {{"w.msf", "W\r\n"},
        {"robot.ini",
         Section("homeposition", Homes(80), "m") + Section("DIRECTION", Directions(4), "M")}}},
      {"no-ini", {{"w.msf", "W\r\n"}}},
  };
  for (const Case& c : cases) {
    // Each round starts from the same calibration, homes from 50 and every direction "-". No case
    // uses these values, so a calibration kept from before can be told from one newly read.
    const fs::path earlier =
        Folder("earlier", {{"e.msf", "E1\r\n"}, {"robot.ini", Ini(Homes(50), Directions(1))}});
    Drop({earlier});
    window_->SetMotionText("typed\r\n");
    window_->SetResultText("result\r\n");
    // Messages add up over the cases, so each case compares with the count before its own drop.
    const std::size_t shownBefore = messages_.shown().size();
    // Each case has a folder of its own, since files left by another case would change what the
    // intake finds.
    const fs::path robot = Folder(std::string("robot-") + c.name, c.files);

    // Works out the calibration the window should hold after the earlier folder. It is handed to
    // the next intake, so that a result which keeps the previous calibration is expected
    // correctly.
    const RobotCalibration before =
        TakeInRobotFolder({earlier.string()}, RobotCalibration{}, RealFileSystem()).calibration;
    const FolderIntake intake = TakeInRobotFolder({robot.string()}, before, RealFileSystem());
    Drop({robot});

    std::vector<std::string> listed;
    for (const MotionEntry& motion : intake.motions) listed.push_back(motion.name);
    EXPECT_EQ(ListEntries(), listed) << c.name;
    if (intake.failure) {
      // An ASSERT, because back() below needs at least one message.
      ASSERT_EQ(messages_.shown().size(), shownBefore + 1) << c.name;
      EXPECT_EQ(messages_.shown().back().text, intake.failure->message) << c.name;
      EXPECT_EQ(messages_.shown().back().title, "エラー") << c.name;
      EXPECT_EQ(window_->MotionText(), "typed\r\n") << c.name;
      EXPECT_EQ(window_->ResultText(), "result\r\n") << c.name;
    } else {
      EXPECT_EQ(messages_.shown().size(), shownBefore) << c.name;
      ASSERT_FALSE(intake.motions.empty()) << c.name;
      // The raw bytes can be compared with the box because these files are short ASCII lines that
      // already end in CR LF; other line ends or more than 256 lines would be changed by the load.
      std::ifstream first(intake.motions.front().path, std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(first), {}};
      EXPECT_EQ(window_->MotionText(), text) << c.name;
    }
    EXPECT_EQ(ConvertEveryChannel(), EveryChannelWith(intake.calibration)) << c.name;
  }
}

TEST_F(MainWindowIntakeTest, ASecondDropReplacesTheFirst) {
  const fs::path one =
      Folder("one", {{"a.msf", "A\r\n"}, {"b.msf", "B\r\n"}, {"one.ini", Ini(Homes(90))}});
  // Homes and directions both differ from the first folder's, so a value left over from it would
  // change the converted text.
  const fs::path two =
      Folder("two", {{"c.msf", "C\r\n"}, {"two.ini", Ini(Homes(110), Directions(5))}});
  Drop({one});
  Drop({two});
  EXPECT_EQ(ListEntries(), std::vector<std::string>{"c.msf"});
  EXPECT_EQ(window_->MotionText(), "C\r\n");
  EXPECT_EQ(ConvertEveryChannel(), EveryChannelWith(Robot(Homes(110), Directions(5))));
}

TEST_F(MainWindowIntakeTest, TheFirst256LinesAreLoaded) {
  struct Case {
    const char* file;
    std::string bytes;
    std::string shown;
  };
  // The letters a_ to g_ make the list's order the order of this table, so index i means the same
  // entry in both. A new case needs a name that keeps this true.
  const std::vector<Case> cases = {
      {"a_exactly256.msf", Lines(256), Lines(256)},
      {"b_300.msf", Lines(300), Lines(256)},
      {"c_no_last_terminator.msf", "S10\r\nE", "S10\r\nE\r\n"},
      {"d_ends_crlf.msf", "S10\r\nE\r\n", "S10\r\nE\r\n"},
      {"e_empty_lines.msf", "S10\r\n\r\n\r\nE\r\n", "S10\r\n\r\n\r\nE\r\n"},
      {"f_lf_and_cr.msf", "S10\nW5\rE", "S10\r\nW5\r\nE\r\n"},
      {"g_empty.msf", "", ""},
  };
  std::vector<std::pair<std::string, std::string>> files = {{"robot.ini", Ini()}};
  for (const Case& c : cases) files.emplace_back(c.file, c.bytes);
  Drop({Folder("robot", files)});
  ASSERT_EQ(motionList()->count(), static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The drop has already loaded entry 0, so the first round presses no key.
    if (i > 0) ChooseNextEntry();
    EXPECT_EQ(motionList()->currentIndex(), static_cast<int>(i));
    EXPECT_EQ(window_->MotionText(), cases[i].shown) << cases[i].file;
    // A text document has one block more than it has line breaks: "S10\r\nE\r\n" has two breaks
    // and three blocks, the last one empty, and an empty file has one block.
    EXPECT_EQ(motionBox()->document()->blockCount(),
              std::max(1, static_cast<int>(
                              std::count(cases[i].shown.begin(), cases[i].shown.end(), '\n')) +
                              1))
        << cases[i].file;
  }
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MainWindowIntakeTest, ALoadFailingHalfWayKeepsTheLinesReadAndShowsTheFailure) {
  fake_.AddFile("/robot/robot.ini", Ini());
  fake_.AddFile("/robot/walk.msf", ";walk\r\nS10\r\n0+10,1+10\r\nE\r\n");
  // The first two lines take 7 + 5 = 12 bytes, so 16 falls inside the third line, "0+10,1+10". The
  // part of that line before the failure is not shown.
  fake_.FailReading("/robot/walk.msf", 16, DeviceIoError());
  OpenWindow(fake_);
  std::string shownWhileOpen;
  // Records the box while the message is open: the lines read are already there, not filled in
  // after the user closes it.
  messages_.WhileOpen(
      [&](const ScriptedMessageService::Shown&) { shownWhileOpen = window_->MotionText(); });
  window_->TakeInDroppedFolder({QStringLiteral("/robot")});
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"下記のエラーが発生しました。\r\n" + DeviceIoError().message});
  EXPECT_EQ(MessageTitles(), std::vector<std::string>{"Kanbelogen"});
  EXPECT_EQ(shownWhileOpen, ";walk\r\nS10\r\n");
  EXPECT_EQ(window_->MotionText(), ";walk\r\nS10\r\n");
  // The file stays in the list although its load failed.
  EXPECT_EQ(motionList()->count(), 1);
}

TEST_F(MainWindowIntakeTest, ALargeBinaryFileNamedMsfIsRefused) {
  const fs::path robot = Folder("robot", {{"a.msf", "A\r\n"}, {"robot.ini", Ini()}});
  {
    // The inner braces close the stream before the drop, so the whole file has been written by
    // then.
    std::ofstream big(robot / "b.msf", std::ios::binary);
    const std::string block(1 << 20, '\x01');
    // Nine blocks of 1 << 20 = 1,048,576 bytes make a file of 9,437,184 bytes.
    for (int i = 0; i < 9; ++i) big << block;
  }
  Drop({robot});
  ChooseNextEntry();
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_TRUE(messages_.shown()[0].text.starts_with("下記のエラーが発生しました。\r\n"));
  // The reason after the first line is not fixed here; it only has to be there.
  EXPECT_GT(messages_.shown()[0].text.size(),
            std::string("下記のエラーが発生しました。\r\n").size());
  EXPECT_EQ(messages_.shown()[0].title, "Kanbelogen");
  // The box is emptied. "A\r\n" from the entry before would otherwise stand under the name of
  // b.msf.
  EXPECT_EQ(window_->MotionText(), "");
}

TEST_F(MainWindowIntakeTest, EditsDiscardedAtTheQuestionGiveWayToTheChosenEntry) {
  const fs::path robot =
      Folder("robot", {{"a.msf", "A\r\n"}, {"b.msf", "B\r\n"}, {"robot.ini", Ini()}});
  Drop({robot});
  motionBox()->setFocus();
  motionBox()->moveCursor(QTextCursor::End);
  QTest::keyClicks(motionBox(), "edited");
  // No CR LF follows "edited": the text is given as typed, without a terminator added to the last
  // line. The test stops here if the typing did not arrive, since the questions below depend on
  // it.
  ASSERT_EQ(window_->MotionText(), "A\r\nedited");
  // Two answers for two questions, the first at ChooseNextEntry and the second at Select(1) below.
  messages_.AnswerQuestions({1, 1});  // 破棄
  ChooseNextEntry();
  EXPECT_EQ(window_->MotionText(), "B\r\n");
  // Choosing the same entry again by the program also reloads it.
  QTest::keyClicks(motionBox(), "x");
  motionList()->Select(1);
  EXPECT_EQ(window_->MotionText(), "B\r\n");
  ASSERT_EQ(messages_.shown().size(), 2u);
  // The question names the motion being left, not the one chosen.
  EXPECT_EQ(messages_.shown()[0].text, "「a.msf」の変更を保存しますか？");
  EXPECT_EQ(messages_.shown()[1].text, "「b.msf」の変更を保存しますか？");
  // Discarded edits are not written.
  std::ifstream a(robot / "a.msf", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), "A\r\n");
}

TEST_F(MainWindowIntakeTest, ShiftJisAndUtf8MotionFilesLoadToTheSameText) {
  // ";おじぎ", "'右腕を上げる", a pose line, in each encoding.
  const std::string utf8 =
      ";\xE3\x81\x8A\xE3\x81\x98\xE3\x81\x8E\r\n"
      "'\xE5\x8F\xB3\xE8\x85\x95\xE3\x82\x92\xE4\xB8\x8A\xE3\x81\x92\xE3\x82\x8B\r\n"
      "0+10,1-10\r\n";
  const std::string shiftJis =
      ";\x82\xA8\x82\xB6\x82\xAC\r\n"
      "'\x89\x45\x98\x72\x82\xF0\x8F\xE3\x82\xB0\x82\xE9\r\n"
      "0+10,1-10\r\n";
  const fs::path robot =
      Folder("robot", {{"a_sjis.msf", shiftJis}, {"b_utf8.msf", utf8}, {"robot.ini", Ini()}});
  Drop({robot});
  const std::string fromShiftJis = window_->MotionText();
  ChooseNextEntry();
  // Each text is compared with the known UTF-8 rather than with the other, so two loads garbled in
  // the same way would not pass.
  EXPECT_EQ(fromShiftJis, utf8);
  EXPECT_EQ(window_->MotionText(), utf8);
}

TEST_F(MainWindowIntakeTest, TheExampleFolderLoadsAndConverts) {
  // The macro comes from the build and names the real example folder, which lies outside root_ and
  // is not deleted by TearDown. A motion added there must be added to the list below.
  Drop({fs::path(KANBELOGEN_EXAMPLES_DIR)});
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(ListEntries(),
            (std::vector<std::string>{"bow.msf", "digital_demo.msf", "walk.msf", "手を振る.msf"}));
  EXPECT_TRUE(window_->MotionText().starts_with(";おじぎ（挨拶）\r\n"));
  for (int i = 0; i < motionList()->count(); ++i) {
    if (i > 0) ChooseNextEntry();
    window_->Convert(ConversionMode::kWireless);
    // Messages add up, so once one example has caused a message, the entries after it fail here
    // too; the first name reported is the one to look at.
    EXPECT_TRUE(messages_.shown().empty()) << ListEntries()[i];
    EXPECT_NE(window_->ResultText().find("Serial.write"), std::string::npos) << ListEntries()[i];
  }
}

}  // namespace
}  // namespace kanbelogen
