// The robot window in the real main window, offscreen, with the robot on a pseudo-terminal: what
// reaches the robot is checked against the sketch the program writes for the motion.
#include "ui/robot_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/held_pose.h"
#include "player/recording_peer_for_test.h"
#include "player/robot_connection.h"
#include "preview/play_controls.h"
#include "preview/preview_chart_view.h"
#include "preview/preview_launcher.h"
#include "preview/preview_window.h"
#include "preview/serial_port_list.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"
#include "sketch/sketch_writer.h"
#include "ui/board_answer_view.h"
#include "ui/channel_slider.h"
#include "ui/choice_list.h"
#include "ui/main_window.h"
#include "ui/pose_editor.h"
#include "ui/robot_launcher.h"
#include "ui/scripted_message_service.h"
#include "ui/text_box.h"
#include "ui/trim_editor.h"

namespace kanbelogen {
namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

const QString kExamples = QStringLiteral(KANBELOGEN_EXAMPLES_DIR);

/// The arrays of a sketch text, by name: each row's bytes as the text spells them.
std::map<std::string, std::vector<Bytes>> SketchArrays(const QString& sketch) {
  std::map<std::string, std::vector<Bytes>> arrays;
  std::string table;
  const QRegularExpression header(QStringLiteral("^byte (\\w+)\\[\\d+\\]=\\{([0-9,]+)\\};$"));
  const QRegularExpression tableStart(QStringLiteral("^byte (\\w+)\\[\\d+\\]\\[\\d+\\] = \\{$"));
  const QRegularExpression row(QStringLiteral("^\\{([0-9,]+)\\},$"));
  const auto bytesOf = [](const QString& values) {
    Bytes bytes;
    for (const QString& value : values.split(',')) bytes.push_back(value.toUShort());
    return bytes;
  };
  for (const QString& line : sketch.split(QStringLiteral("\r\n"))) {
    if (const auto match = header.match(line); match.hasMatch()) {
      arrays[match.captured(1).toStdString()].push_back(bytesOf(match.captured(2)));
    } else if (const auto start = tableStart.match(line); start.hasMatch()) {
      table = start.captured(1).toStdString();
      arrays[table];
    } else if (const auto values = row.match(line); values.hasMatch() && !table.empty()) {
      arrays[table].push_back(bytesOf(values.captured(1)));
    } else {
      table.clear();
    }
  }
  return arrays;
}

/// The arrays of the sketch `kanbelogen convert --sketch` writes for the motion file.
std::map<std::string, std::vector<Bytes>> ProgramsSketch(const QString& file, bool wireless) {
  QStringList arguments = {QStringLiteral("convert"), QStringLiteral("--sketch"),
                           QStringLiteral("--baud"), QStringLiteral("115200")};
  if (wireless) arguments << QStringLiteral("--wireless");
  arguments << file;
  QProcess program;
  program.start(QStringLiteral(KANBELOGEN_PROGRAM), arguments);
  EXPECT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  return SketchArrays(QString::fromUtf8(program.readAllStandardOutput()));
}

Bytes Concatenated(const std::vector<Bytes>& frames) {
  Bytes all;
  for (const Bytes& frame : frames) all.insert(all.end(), frame.begin(), frame.end());
  return all;
}

/// The calibration of the robot folder at folder, as the window takes it in.
RobotCalibration CalibrationOf(const QString& folder) {
  const FolderIntake intake = TakeInRobotFolder({folder.toStdString()}, {}, RealFileSystem());
  EXPECT_FALSE(intake.failure);
  return intake.calibration;
}

/// The Datas rows of the sketch of script with calibration, as the sketch writer writes them.
std::vector<Bytes> SketchRows(const std::string& script, const RobotCalibration& calibration) {
  SketchOptions options;
  options.sketch = true;
  options.baud = 115200;
  const std::string sketch =
      WriteSketchText(ConvertMotion(script, calibration), ConversionMode::kWired, options);
  return SketchArrays(QString::fromStdString(sketch))["Datas"];
}

/// The index of a pose line among the pose lines of script.
int PoseNumberOf(const std::string& script, int line) {
  int pose = -1;
  int index = 0;
  for (const QString& text : QString::fromStdString(script).split(QStringLiteral("\r\n"))) {
    if (!text.isEmpty() && text[0].isDigit()) ++pose;
    if (index++ == line) break;
  }
  return pose;
}

/// The frames of 26 bytes in bytes, from offset on.
std::vector<Bytes> ServoFrames(const Bytes& bytes, std::size_t offset) {
  std::vector<Bytes> frames;
  for (std::size_t at = offset; at + 26 <= bytes.size(); at += 26) {
    frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 26));
  }
  return frames;
}

class RobotWindowTest : public testing::Test {
 protected:
  RobotWindowTest()
      : settings_(settingsFolder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat) {
    window_->robotLauncher().RememberChoicesIn(settings_);
  }

  /// Takes folder in and opens the robot window.
  void OpenRobotWindow(const QString& folder = kExamples) {
    window_->OpenPath(folder.toStdString());
    window_->show();
    window_->robotLauncher().Open();
    robot_ = window_->robotLauncher().window();
    ASSERT_NE(robot_, nullptr);
  }

  /// Connects the robot window to peer_ in mode, as the user does.
  void Connect(ConversionMode mode) {
    robot_->portList()->setEditText(QString::fromStdString(peer_.PortPath()));
    robot_->baudList()->setEditText(QStringLiteral("115200"));
    robot_->modeList()->setCurrentIndex(mode == ConversionMode::kWireless ? 1 : 0);
    QTest::mouseClick(robot_->connectButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Connection().IsConnected(); }, 5000));
  }

  RobotConnection& Connection() const { return window_->robotLauncher().connection(); }

  QPlainTextEdit* MotionBox() const {
    return window_->findChild<QPlainTextEdit*>(QStringLiteral("motionBox"));
  }

  std::string MotionText() const { return ReadTextBox(*MotionBox()); }

  /// Converts the motion box in wired mode and opens the preview, as the user does.
  PreviewWindow* OpenPreview() {
    window_->Convert(ConversionMode::kWired);
    window_->findChild<QAction*>(QStringLiteral("actPreview"))->trigger();
    PreviewWindow* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<PreviewWindow*>(top)) preview = found;
    }
    return preview;
  }

  /// Opens the examples' walk.msf, connects in wired mode with 追従 on, and puts the cursor on
  /// its line 9, "14-20,15+15,16-10"; returns the bytes sent so far.
  std::size_t OnWalksLine9() {
    OpenRobotWindow();
    auto* list = window_->findChild<ChoiceList*>(QStringLiteral("motionList"));
    list->Select(list->findText(QStringLiteral("walk.msf")));
    Connect(ConversionMode::kWired);
    MoveCursorTo(9);
    EXPECT_EQ(Line(9), "14-20,15+15,16-10");
    return Received(26).size();
  }

  void MoveCursorTo(int line) {
    const QTextBlock block = MotionBox()->document()->findBlockByNumber(line);
    ASSERT_TRUE(block.isValid()) << line;
    MotionBox()->setTextCursor(QTextCursor(block));
  }

  std::string Line(int line) const {
    return MotionBox()->document()->findBlockByNumber(line).text().toStdString();
  }

  /// Waits until the peer holds count bytes (5 seconds at most), and a little longer for any
  /// more.
  Bytes Received(std::size_t count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer_.Bytes().size() >= count; }, 5000))
        << peer_.Bytes().size() << " of " << count << " bytes";
    QTest::qWait(40);
    return peer_.Bytes();
  }

  ScriptedMessageService messages_;
  QTemporaryDir settingsFolder_;
  QSettings settings_;
  std::unique_ptr<MainWindow> window_ = std::make_unique<MainWindow>(messages_, RealFileSystem());
  RobotWindow* robot_ = nullptr;
  RecordingPeer peer_;
};

// Each line of each example motion, in both modes, puts on the robot the rows of the sketch the
// program writes for it: the last pose's Datas row up to the line and, for a motion with digital
// lines, the last digital line's DGDatas row (every output off before the first), each after the
// next header of its series in wireless mode. 追従 is turned on at line 0 of each motion, a title
// line, which holds no pose.
TEST_F(RobotWindowTest, EachLineOfEachExampleSendsTheSketchsRowsForIt) {
  OpenRobotWindow();
  const QStringList motions = QDir(kExamples).entryList({QStringLiteral("*.msf")}, QDir::Files);
  ASSERT_EQ(motions.size(), 4);
  for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
    const bool wireless = mode == ConversionMode::kWireless;
    robot_->followCheck()->setChecked(false);
    Connect(mode);
    // The header series run on over the whole connection.
    int servoHeaders = 0;
    int digitalHeaders = 0;
    const auto nextHeader = [](int& sent) {
      const int header = sent == 0 ? 0 : (sent % 2 != 0 ? 1 : 2);
      ++sent;
      return header;
    };
    auto* list = window_->findChild<ChoiceList*>(QStringLiteral("motionList"));
    for (int position = 0; position < list->count(); ++position) {
      SCOPED_TRACE(list->itemText(position).toStdString() + (wireless ? " wireless" : " wired"));
      robot_->followCheck()->setChecked(false);
      list->Select(position);
      MoveCursorTo(0);
      const std::size_t loaded = peer_.Bytes().size();
      robot_->followCheck()->setChecked(true);
      const auto arrays =
          ProgramsSketch(kExamples + QDir::separator() + list->itemText(position), wireless);
      const std::vector<Bytes>& datas = arrays.at("Datas");
      const std::vector<Bytes>& digital = arrays.at("DGDatas");
      const Bytes outputsOff = {253, 8, 7, 0, 0, 0, 0, 254};
      int pose = -1;
      int setting = -1;
      bool ended = false;
      QTest::qWait(30);
      ASSERT_EQ(peer_.Bytes().size(), loaded) << "line 0 holds no pose";
      const int lines = MotionBox()->document()->blockCount();
      for (int line = 0; line < lines; ++line) {
        const std::string text = Line(line);
        const char first = text.empty() ? ' ' : text[0];
        if (!ended && first >= '0' && first <= '9') ++pose;
        if (!ended && (first == 'D' || first == 'd')) ++setting;
        if (first == 'E' || first == 'e') ended = true;
        const std::size_t before = peer_.Bytes().size();
        MoveCursorTo(line);
        if (pose < 0) {
          QTest::qWait(30);
          EXPECT_EQ(peer_.Bytes().size(), before) << "line " << line << " sent a pose";
          EXPECT_FALSE(robot_->MarkedLine());
          continue;
        }
        std::vector<Bytes> frames;
        if (wireless)
          frames.push_back(arrays.at("m" + std::to_string(nextHeader(servoHeaders))).at(0));
        frames.push_back(datas.at(pose));
        if (!digital.empty()) {
          if (wireless) {
            frames.push_back(arrays.at("DGm" + std::to_string(nextHeader(digitalHeaders))).at(0));
          }
          frames.push_back(setting < 0 ? outputsOff : digital.at(setting));
        }
        const Bytes expected = Concatenated(frames);
        const Bytes received = Received(before + expected.size());
        ASSERT_EQ(Bytes(received.begin() + before, received.end()), expected) << "line " << line;
        ASSERT_TRUE(robot_->MarkedLine());
        EXPECT_TRUE(Line(*robot_->MarkedLine())[0] >= '0' && Line(*robot_->MarkedLine())[0] <= '9');
      }
    }
    QTest::mouseClick(robot_->connectButton(), Qt::LeftButton);
    EXPECT_FALSE(Connection().IsConnected());
  }
}

// A drag of channel 15 over 100 values in 100 ms: at most one frame every 20 ms goes, the last
// with the final value, which is the frame the sketch of the edited motion holds for the line;
// the line reads as a user would type it, and one undo takes the whole drag back.
TEST_F(RobotWindowTest, ADragEditsTheLineAndSendsAtMostAFrameEveryTwentyMilliseconds) {
  const std::size_t before = OnWalksLine9();
  QSlider* slider = robot_->poseEditor()->channel(15)->slider();
  EXPECT_EQ(slider->value(), 133);  // home 118, +15
  slider->setSliderDown(true);
  const auto start = std::chrono::steady_clock::now();
  // Each value edits the line and offers its frame at once; the window repaints afterwards.
  std::chrono::steady_clock::time_point last;
  for (int step = 1; step <= 100; ++step) {
    std::this_thread::sleep_until(start + milliseconds(step - 1));
    last = std::chrono::steady_clock::now();
    slider->setValue(133 - step);
  }
  slider->setSliderDown(false);
  // Values over 99 ms at one frame every 20 ms: 6 frames at most, the first at once. A machine
  // that stalls the drag stretches it, and one more frame may go every 20 ms.
  const double spanMs = std::chrono::duration<double, std::milli>(last - start).count();
  const auto mostFrames = 1 + static_cast<std::size_t>(std::ceil(spanMs / 20.0));
  EXPECT_EQ(Line(9), "14-20,15-85,16-10");
  const std::vector<Bytes> rows = SketchRows(MotionText(), CalibrationOf(kExamples));
  const Bytes expected = rows.at(PoseNumberOf(MotionText(), 9));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return peer_.Bytes().size() >= before + 26 && peer_.Bytes().back() == 254 &&
               ServoFrames(peer_.Bytes(), before).back() == expected;
      },
      3000));
  QTest::qWait(50);
  const std::vector<Bytes> sent = ServoFrames(peer_.Bytes(), before);
  EXPECT_EQ((peer_.Bytes().size() - before) % 26, 0u);
  EXPECT_GE(sent.size(), 2u);
  EXPECT_LE(sent.size(), std::max<std::size_t>(mostFrames, 6)) << spanMs << " ms";
  EXPECT_EQ(sent.back(), expected);
  EXPECT_EQ(sent.back()[5 + 15], 221 - 33) << "channel 15 turns the other way";
  EXPECT_EQ(robot_->MarkedLine(), 9);
  MotionBox()->undo();
  EXPECT_EQ(Line(9), "14-20,15+15,16-10");
}

// A value typed into a channel's box is one edit and one frame once it is entered.
TEST_F(RobotWindowTest, ATypedValueIsOneEditAndOneFrame) {
  const std::size_t before = OnWalksLine9();
  QSpinBox* box = robot_->poseEditor()->channel(3)->spinBox();
  box->selectAll();
  QTest::keyClicks(box, "95");
  EXPECT_EQ(Line(9), "14-20,15+15,16-10") << "no edit while typing";
  QTest::keyClick(box, Qt::Key_Return);
  // Channel 3's home is 102: the new field goes in channel order.
  EXPECT_EQ(Line(9), "3-7,14-20,15+15,16-10");
  const Bytes received = Received(before + 26);
  ASSERT_EQ(received.size(), before + 26);
  EXPECT_EQ(ServoFrames(received, before).back(),
            SketchRows(MotionText(), CalibrationOf(kExamples)).at(PoseNumberOf(MotionText(), 9)));
  MotionBox()->undo();
  EXPECT_EQ(Line(9), "14-20,15+15,16-10");
}

// Esc during a drag: the drag sends and edits nothing more; once it ends, a change sends again.
TEST_F(RobotWindowTest, EscapeStopsSendingForTheRestOfTheDrag) {
  const std::size_t before = OnWalksLine9();
  QSlider* slider = robot_->poseEditor()->channel(16)->slider();
  slider->setSliderDown(true);
  slider->setValue(slider->value() + 5);
  const Bytes first = Received(before + 26);
  EXPECT_EQ(Line(9), "14-20,15+15,16-5");
  QTest::keyClick(robot_, Qt::Key_Escape);
  EXPECT_EQ(robot_->statusLine()->text(), QStringLiteral("送るのを止めました。"));
  const std::string stoppedAt = Line(9);
  for (int step = 0; step < 20; ++step) {
    slider->setValue(slider->value() + 1);
    QTest::qWait(3);
  }
  QTest::qWait(50);
  EXPECT_EQ(peer_.Bytes(), first);
  EXPECT_EQ(Line(9), stoppedAt);
  slider->setSliderDown(false);
  EXPECT_EQ(slider->value(), 92) << "the slider shows the line's value again";
  slider->setValue(120);
  Received(first.size() + 26);
  EXPECT_EQ(ServoFrames(peer_.Bytes(), first.size()).size(), 1u);
}

TEST_F(RobotWindowTest, NothingGoesToTheRobotBeforeItIsConnected) {
  OpenRobotWindow();
  for (int line = 0; line < 12; ++line) MoveCursorTo(line);
  robot_->poseEditor()->channel(0)->slider()->setValue(50);
  QTest::mouseClick(robot_->poseEditor()->insertButton(), Qt::LeftButton);
  robot_->tabs()->setCurrentIndex(1);
  robot_->trimEditor()->home(0)->spinBox()->setValue(10);
  QTest::qWait(50);
  EXPECT_TRUE(peer_.Bytes().empty());
  EXPECT_FALSE(robot_->MarkedLine());
  EXPECT_EQ(robot_->stateLabel()->text(),
            QStringLiteral("● 未接続 (接続するまでロボットには何も送りません)"));
}

// ポーズを挿入 writes every channel of the pose after it, with the speed line asked for, and the
// cursor goes to the new pose, which the robot takes.
TEST_F(RobotWindowTest, InsertingAPoseWritesEveryChannelAfterTheCurrentPose) {
  const std::size_t before = OnWalksLine9();
  MoveCursorTo(10);  // W100, which holds the pose of line 9
  robot_->poseEditor()->speedCheck()->setChecked(true);
  robot_->poseEditor()->speedBox()->setValue(15);
  QTest::mouseClick(robot_->poseEditor()->insertButton(), Qt::LeftButton);
  EXPECT_EQ(Line(10), "S15");
  EXPECT_EQ(Line(11),
            "0+0,1+0,2+0,3+0,4+0,5+0,6+0,7+0,8+0,9+0,10+0,11+8,12+8,13+0,14-20,15+15,16-10,17+8,"
            "18+8,19+0");
  EXPECT_EQ(Line(12), "W100");
  EXPECT_EQ(MotionBox()->textCursor().blockNumber(), 11);
  const Bytes received = Received(before + 26);
  EXPECT_EQ(ServoFrames(received, before).back(),
            SketchRows(MotionText(), CalibrationOf(kExamples)).at(PoseNumberOf(MotionText(), 11)));
  MotionBox()->undo();
  EXPECT_EQ(Line(10), "W100");
}

/// The channel bytes of a home pose: each channel's home, 221 minus it where it turns the other
/// way.
std::vector<int> HomeChannels(const RobotCalibration& calibration) {
  std::vector<int> channels;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const int home = std::stoi(*calibration.home[channel]);
    channels.push_back(calibration.direction[channel] == "-" ? 221 - home : home);
  }
  return channels;
}

std::vector<int> ChannelsOf(const Bytes& frame) {
  return std::vector<int>(frame.begin() + 5, frame.begin() + 25);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// On a copy of the examples: two homes and a direction trimmed while the robot holds its home
// pose; saved, the INI file differs in those three values alone, and the next conversion uses
// them. キャンセル puts the robot back to the file's values.
TEST_F(RobotWindowTest, ATrimIsSavedIntoTheIniFileAndTheNextConversionUsesIt) {
  QTemporaryDir copy;
  for (const QString& name : QDir(kExamples).entryList(QDir::Files)) {
    ASSERT_TRUE(QFile::copy(kExamples + "/" + name, copy.filePath(name)));
  }
  const QString iniPath = copy.filePath(QStringLiteral("kanbelo.ini"));
  QFile iniFile(iniPath);
  ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
  const std::string iniBefore = iniFile.readAll().toStdString();
  iniFile.close();
  OpenRobotWindow(copy.path());
  Connect(ConversionMode::kWired);
  MoveCursorTo(4);
  const std::string motion = MotionText();
  const RobotCalibration before = CalibrationOf(copy.path());
  std::size_t sent = Received(26).size();

  robot_->tabs()->setCurrentIndex(1);
  EXPECT_FALSE(robot_->MarkedLine()) << "the robot holds the home pose, no line's";
  std::vector<Bytes> frames = ServoFrames(Received(sent + 26), sent);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(ChannelsOf(frames.back()), HomeChannels(before));

  TrimEditor* trim = robot_->trimEditor();
  QSpinBox* home1 = trim->home(1)->spinBox();
  home1->selectAll();
  QTest::keyClicks(home1, "115");
  QTest::keyClick(home1, Qt::Key_Return);
  trim->home(10)->slider()->setValue(111);
  QComboBox* direction4 = trim->direction(4);
  direction4->setCurrentIndex(1 - direction4->currentIndex());
  emit direction4->activated(direction4->currentIndex());
  RobotCalibration trimmed = before;
  trimmed.home[1] = "115";
  trimmed.home[10] = "111";
  trimmed.direction[4] = "+";
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return ServoFrames(peer_.Bytes(), sent).size() >= 2 &&
               ChannelsOf(ServoFrames(peer_.Bytes(), sent).back()) == HomeChannels(trimmed);
      },
      3000));

  messages_.AnswerQuestions({});
  QTest::mouseClick(trim->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
  std::string expected = Replaced(iniBefore, "\r\nM1=112\r\n", "\r\nM1=115\r\n");
  expected = Replaced(expected, "\r\nM10=115\r\n", "\r\nM10=111\r\n");
  expected = Replaced(expected, "\r\nM4=-\r\n", "\r\nM4=+\r\n");
  EXPECT_EQ(iniFile.readAll().toStdString(), expected);
  iniFile.close();
  EXPECT_EQ(MotionText(), motion);
  EXPECT_EQ(MotionBox()->textCursor().blockNumber(), 4);
  EXPECT_TRUE(messages_.shown().empty());

  window_->Convert(ConversionMode::kWired);
  EXPECT_EQ(window_->ResultText(),
            WriteResultText(ConvertMotion(motion, trimmed), ConversionMode::kWired));
  EXPECT_NE(window_->ResultText(),
            WriteResultText(ConvertMotion(motion, before), ConversionMode::kWired));

  // A change not saved, then キャンセル: the robot takes the file's values again.
  trim->home(2)->slider()->setValue(60);
  sent = peer_.Bytes().size();
  QTest::qWait(30);
  QTest::mouseClick(trim->cancelButton(), Qt::LeftButton);
  EXPECT_EQ(trim->home(2)->value(), 90);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return !ServoFrames(peer_.Bytes(), sent).empty() &&
               ChannelsOf(ServoFrames(peer_.Bytes(), sent).back()) == HomeChannels(trimmed);
      },
      3000));
}

// The window and the main window both end the connection when they close, and a port that goes
// away disconnects it with play's message.
TEST_F(RobotWindowTest, ClosingOrUnpluggingDisconnects) {
  OpenRobotWindow();
  Connect(ConversionMode::kWired);
  robot_->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->robotLauncher().window() == nullptr; }, 5000));
  EXPECT_FALSE(Connection().IsConnected());

  window_->robotLauncher().Open();
  robot_ = window_->robotLauncher().window();
  Connect(ConversionMode::kWired);
  peer_.Close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Connection().IsConnected(); }, 5000));
  EXPECT_EQ(
      robot_->statusLine()->text().toStdString(),
      "ポート " + peer_.PortPath() +
          " との接続が切れました (ケーブルが抜けたか、機器の電源が切れました)。切断しました。");
  EXPECT_EQ(robot_->connectButton()->text(), QStringLiteral("接続"));
  EXPECT_TRUE(robot_->portList()->isEnabled());

  RecordingPeer another;
  robot_->portList()->setEditText(QString::fromStdString(another.PortPath()));
  QTest::mouseClick(robot_->connectButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Connection().IsConnected(); }, 5000));
  window_->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->robotLauncher().window() == nullptr; }, 5000));
  EXPECT_FALSE(Connection().IsConnected());
}

// What the board answers shows line by line once connected, control bytes and bytes that are no
// UTF-8 escaped as the monitor shows them, a character cut across pieces whole; nothing from
// before 接続; 消去 empties it; unplugging disconnects and shows what was held back.
TEST_F(RobotWindowTest, ShowsTheBoardsAnswersWhileConnected) {
  OpenRobotWindow();
  BoardAnswerView* answers = robot_->boardAnswers();
  ASSERT_TRUE(answers->isReadOnly());
  // Qt's QTRY_ macros fail silently under GoogleTest: wait, then expect.
  const auto shows = [answers](const QString& text) {
    (void)QTest::qWaitFor([&] { return answers->toPlainText() == text; }, 5000);
    return answers->toPlainText().toStdString();
  };
  ASSERT_TRUE(peer_.Write("before\r\n"));
  QTest::qWait(150);
  EXPECT_EQ(answers->toPlainText(), QString());
  EXPECT_FALSE(robot_->boardLine()->isEnabled());

  Connect(ConversionMode::kWired);
  ASSERT_TRUE(peer_.Write("walk\r\ndone\r\n\x1b[2J\x07"));
  EXPECT_EQ(shows(QStringLiteral("walk\ndone\n\\x1B[2J\\x07")), "walk\ndone\n\\x1B[2J\\x07");
  ASSERT_TRUE(peer_.Write("\r\n\xe3\x83"));
  QTest::qWait(20);
  ASSERT_TRUE(peer_.Write("\x9d\xff\n"));
  EXPECT_EQ(shows(QStringLiteral("walk\ndone\n\\x1B[2J\\x07\nポ\\xFF\n")),
            "walk\ndone\n\\x1B[2J\\x07\nポ\\xFF\n");

  // A line typed goes to the board with an LF. (The pseudo-terminal echoed what the peer wrote
  // before the port was opened.)
  const std::size_t echoed = peer_.Bytes().size();
  QTest::keyClicks(robot_->boardLine(), QStringLiteral("list"));
  QTest::keyClick(robot_->boardLine(), Qt::Key_Return);
  const Bytes sent = Received(echoed + 5);
  EXPECT_EQ(Bytes(sent.begin() + static_cast<std::ptrdiff_t>(echoed), sent.end()),
            Bytes({'l', 'i', 's', 't', '\n'}));
  EXPECT_EQ(robot_->boardLine()->text(), QString());

  QTest::mouseClick(robot_->clearAnswersButton(), Qt::LeftButton);
  EXPECT_EQ(answers->toPlainText(), QString());
  ASSERT_TRUE(peer_.Write("bye\r"));
  EXPECT_EQ(shows(QStringLiteral("bye")), "bye");
  peer_.Close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Connection().IsConnected(); }, 5000));
  EXPECT_EQ(answers->toPlainText().toStdString(), "bye\\x0D");
  EXPECT_EQ(robot_->connectButton()->text(), QStringLiteral("接続"));
  EXPECT_FALSE(robot_->boardLine()->isEnabled());
}

// Left open for hours, the view keeps the last lines, and a line without end goes on in the next.
TEST(BoardAnswerView, KeepsABoundedHistory) {
  BoardAnswerView view;
  std::string lines;
  for (int line = 0; line < BoardAnswerView::kKeptLines + 500; ++line) {
    lines += "line " + std::to_string(line) + "\r\n";
  }
  view.Take(lines);
  EXPECT_LE(view.blockCount(), BoardAnswerView::kKeptLines);
  const QString kept = view.toPlainText();
  EXPECT_FALSE(kept.contains(QStringLiteral("line 499\n")));
  EXPECT_TRUE(kept.endsWith(QStringLiteral("line %1\n").arg(BoardAnswerView::kKeptLines + 499)));

  view.Clear();
  view.Take(std::string(2 * BoardAnswerView::kLongestLine + 5, 'x'));
  ASSERT_EQ(view.blockCount(), 3);
  EXPECT_EQ(view.document()->findBlockByNumber(0).text().size(), BoardAnswerView::kLongestLine);
  EXPECT_EQ(view.document()->findBlockByNumber(2).text(), QStringLiteral("xxxxx"));
}

// The port, baud rate and mode come back for the robot folder, from the user's settings.
TEST_F(RobotWindowTest, RemembersThePortBaudRateAndModeForTheFolder) {
  OpenRobotWindow();
  Connect(ConversionMode::kWireless);
  robot_->close();
  window_->robotLauncher().Open();
  robot_ = window_->robotLauncher().window();
  EXPECT_EQ(robot_->portList()->Port().toStdString(), peer_.PortPath());
  EXPECT_EQ(robot_->baudList()->currentText(), QStringLiteral("115200"));
  EXPECT_EQ(robot_->modeList()->currentText(), QStringLiteral("無線"));
}

// With the connection open, the preview's 再生 plays on it in its mode, and a click on the chart
// puts the robot in the pose the play has sent by then.
TEST_F(RobotWindowTest, ThePreviewPlaysAndScrubsOnTheConnection) {
  OpenRobotWindow();
  robot_->followCheck()->setChecked(false);
  Connect(ConversionMode::kWireless);
  PreviewWindow* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  PlayControls* play = preview->playControls();
  EXPECT_FALSE(play->portList()->isEnabled());
  EXPECT_EQ(play->portList()->currentText().toStdString(), peer_.PortPath());
  EXPECT_EQ(play->modeList()->currentText(), QStringLiteral("無線"));

  const ConversionResult result = ConvertMotion(MotionText(), CalibrationOf(kExamples));
  const PlaybackResult wireless = BuildMotionPlayback(result, ConversionMode::kWireless);
  ASSERT_TRUE(wireless.ok());
  QTest::mouseClick(play->playButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !play->Playing(); }, 20000));
  EXPECT_EQ(Received(wireless->bytes.size()), wireless->bytes);

  // The chart's middle: the rows sent by then, after the headers that follow the play's.
  PreviewChartView* chart = preview->chart();
  ASSERT_TRUE(chart->scrubbable());
  const double seconds = wireless->totalMs / 2000.0;
  const QPoint at(static_cast<int>(chart->Layout().XOf(seconds)),
                  static_cast<int>(chart->Layout().plot().center().y()));
  const std::size_t before = peer_.Bytes().size();
  QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, at);
  const std::optional<LiveFrames> frames =
      LiveFramesAtTime(*wireless, static_cast<int64_t>(chart->Layout().SecondsAt(at.x()) * 1000));
  ASSERT_TRUE(frames);
  const Bytes received = Received(before + 13 + 26);
  EXPECT_EQ(Bytes(received.begin() + static_cast<std::ptrdiff_t>(before + 13), received.end()),
            Bytes(frames->servoRow.begin(), frames->servoRow.end()));
  EXPECT_TRUE(chart->PlayingPose().has_value()) << "the chart shows the moment";
  preview->close();
}

// The play row tells of the connection while it is open, and gives the port back to the user's
// choice once it is closed.
TEST_F(RobotWindowTest, ThePreviewTellsOfTheConnectionWhileItIsOpen) {
  OpenRobotWindow();
  Connect(ConversionMode::kWired);
  PreviewWindow* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  PlayControls* play = preview->playControls();
  EXPECT_EQ(play->statusLine()->text().toStdString(),
            "ロボット操作の接続 (" + peer_.PortPath() + ") で再生します。");
  QTest::mouseClick(robot_->connectButton(), Qt::LeftButton);
  EXPECT_FALSE(Connection().IsConnected());
  EXPECT_TRUE(play->portList()->isEnabled());
  EXPECT_EQ(play->statusLine()->text(), QString());
  preview->close();
}

}  // namespace
}  // namespace kanbelogen
