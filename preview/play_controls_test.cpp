/*
 * Drives PlayControls through its own widgets, by clicking and typing, while a RecordingPeer at
 * the other end of the port keeps the bytes it receives. The fixture holds the same playbacks that
 * it hands to the controls, so the received bytes can be compared with the expected ones. Settings
 * live in a temporary folder, and controls_ is made anew where a test needs them read afresh.
 * Plays run on another thread, so the tests wait with qWaitFor, which keeps Qt's events going
 * meanwhile.
 */
#include "preview/play_controls.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "player/recording_peer_for_test.h"

namespace kanbelogen {
namespace {

/// A motion of `steps` poses, each followed by a timer wait of waitMs.
std::string StepMotion(int steps, int waitMs) {
  std::string script;
  for (int step = 0; step < steps; ++step) {
    script += "0+" + std::to_string(10 + step % 2) + "\r\nW" + std::to_string(waitMs) + "\r\n";
  }
  return script;
}

class PlayControlsTest : public testing::Test {
 protected:
  PlayControlsTest()
      : settings_(settingsFolder_.filePath("settings.ini"), QSettings::IniFormat),
        controls_(std::make_unique<PlayControls>(settings_)) {}

  void SetMotion(const std::string& script, ConversionMode mode) {
    const ConversionResult result = ConvertMotion(script, RobotCalibration{});
    // Both modes come from one conversion, so the bytes received tell which mode was played.
    wired_ = BuildMotionPlayback(result, ConversionMode::kWired);
    wireless_ = BuildMotionPlayback(result, ConversionMode::kWireless);
    controls_->SetMotion(wired_, wireless_, mode);
  }

  // setEditText stands for typing: it changes the text without choosing an entry.
  void ChoosePort(const QString& port, const QString& baud = QStringLiteral("115200")) {
    controls_->portList()->setEditText(port);
    controls_->baudList()->setEditText(baud);
  }

  /// Waits for the running play to end.
  void WaitForTheEnd() {
    // The 20 seconds are a ceiling, not a delay: the wait ends as soon as the player is idle. A
    // play on a robot connection would not be seen here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controls_->player().IsPlaying(); }, 20000));
  }

  QString Status() const { return controls_->statusLine()->text(); }

  // Declared before settings_ and controls_, so it is destroyed after them: the folder outlasts
  // the settings file's last write, and controls_, which refers to settings_, goes first.
  QTemporaryDir settingsFolder_;
  QSettings settings_;
  std::unique_ptr<PlayControls> controls_;
  PlaybackResult wired_ = MotionPlayback{};
  PlaybackResult wireless_ = MotionPlayback{};
};

// The mode starts as the conversion's; the play sends that mode's bytes, moves the playhead
// forward, and the port and baud rate come back in the next window.
TEST_F(PlayControlsTest, PlaysTheChosenModeAndRemembersThePort) {
  // Wireless comes first because a new mode list starts on wired; this way SetMotion has to change
  // the mode in both rounds.
  for (ConversionMode mode : {ConversionMode::kWireless, ConversionMode::kWired}) {
    SetMotion(StepMotion(4, 30), mode);
    const bool wireless = mode == ConversionMode::kWireless;
    EXPECT_EQ(controls_->modeList()->currentText(), wireless ? "無線" : "有線");
    RecordingPeer peer;
    const QString port = QString::fromStdString(peer.PortPath());
    ChoosePort(port, QStringLiteral("57600"));
    // The spies must exist before the click, since the first PlayheadMoved is sent while the click
    // is being handled.
    QSignalSpy moved(controls_.get(), &PlayControls::PlayheadMoved);
    QSignalSpy ended(controls_.get(), &PlayControls::PlayEnded);
    QTest::mouseClick(controls_->playButton(), Qt::LeftButton);
    EXPECT_FALSE(controls_->playButton()->isEnabled());
    EXPECT_TRUE(controls_->stopButton()->isEnabled());
    WaitForTheEnd();
    const MotionPlayback& sent = *(wireless ? wireless_ : wired_);
    // The player may finish before the peer has read the last bytes, so their number is awaited
    // before the contents are compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.Bytes().size() == sent.bytes.size(); }, 5000));
    EXPECT_EQ(peer.Bytes(), sent.bytes);
    const QString seconds = QString::number(static_cast<double>(sent.totalMs) / 1000.0, 'f', 3);
    EXPECT_EQ(Status(), QStringLiteral("%1/%1 フレームを %2 に送りました (%3 秒)")
                            .arg(sent.frames.size())
                            .arg(port, seconds));
    EXPECT_EQ(ended.count(), 1);
    // One position comes from the click itself and at least one more from the 40 ms timer, as the
    // four waits of 30 ms last longer than that.
    ASSERT_GE(moved.count(), 2);
    EXPECT_LT(moved.first().at(0).toDouble(), moved.last().at(0).toDouble());
    EXPECT_LE(moved.last().at(0).toDouble(), static_cast<double>(sent.totalMs) / 1000.0);
    EXPECT_TRUE(controls_->playButton()->isEnabled());
  }
  // New controls on the same settings stand for the next window. The peer's port is a
  // pseudo-terminal, hence the path looked for.
  controls_ = std::make_unique<PlayControls>(settings_);
  EXPECT_NE(controls_->portList()->currentText().indexOf("/dev/pts/"), -1);
  EXPECT_EQ(controls_->baudList()->currentText(), "57600");
}

// The open baud list marks the rate shown: the remembered one, or 115200 at first; a rate the
// list does not hold is shown as typed, with no entry chosen.
TEST_F(PlayControlsTest, TheBaudListMarksTheRateItShows) {
  const struct {
    const char* remembered;  ///< nullptr: nothing remembered
    const char* shown;
    bool listed;
  } cases[] = {{nullptr, "115200", true}, {"57600", "57600", true}, {"250000", "250000", false}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.shown);
    if (testCase.remembered != nullptr) {
      settings_.setValue("play/baud", testCase.remembered);
    } else {
      settings_.remove("play/baud");
    }
    // The remembered rate is read in the constructor, so each case needs new controls.
    controls_ = std::make_unique<PlayControls>(settings_);
    QComboBox* bauds = controls_->baudList();
    EXPECT_EQ(bauds->currentText(), testCase.shown);
    // A combo box gives -1 as its index when no entry is chosen.
    EXPECT_EQ(bauds->currentIndex(), testCase.listed ? bauds->findText(testCase.shown) : -1);
    if (!testCase.listed) continue;
    // The list is opened because the row its view marks can differ from the text in the edit
    // field.
    bauds->showPopup();
    EXPECT_EQ(bauds->view()->currentIndex().data().toString(), testCase.shown)
        << "the open list marks another rate";
    bauds->hidePopup();
  }
}

TEST_F(PlayControlsTest, StopSendsTheStepUnderWayAndNothingAfterIt) {
  // The waits alone last 60 times 25, or 1500 ms, which leaves time to stop the play midway.
  SetMotion(StepMotion(60, 25), ConversionMode::kWireless);
  RecordingPeer peer;
  ChoosePort(QString::fromStdString(peer.PortPath()));
  QTest::mouseClick(controls_->playButton(), Qt::LeftButton);
  // A step takes 39 bytes here, so the stop comes after at least three steps, or 117 bytes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return peer.Bytes().size() >= 3 * 39; }, 10000));
  QTest::mouseClick(controls_->stopButton(), Qt::LeftButton);
  WaitForTheEnd();
  // Longer than two waits of 25 ms, so a step sent after the stop would have time to arrive and be
  // noticed.
  QTest::qWait(60);
  const std::vector<uint8_t> received = peer.Bytes();
  const std::size_t steps = received.size() / 39;
  EXPECT_EQ(received.size() % 39, 0u) << "a step was cut: " << received.size() << " bytes";
  EXPECT_LT(received.size(), wireless_->bytes.size());
  // What arrived must be the beginning of the whole motion, with nothing left out or changed.
  EXPECT_TRUE(std::equal(received.begin(), received.end(), wireless_->bytes.begin()));
  // Each step counts as two frames, so 60 steps make 120; after 5 steps the line would say 10/120.
  EXPECT_EQ(Status(),
            QStringLiteral("再生を止めました (%1/120 フレームを送りました)").arg(steps * 2));
}

TEST_F(PlayControlsTest, SaysWhyNothingIsPlayed) {
  RecordingPeer peer;
  struct Case {
    std::string script;
    QString port;
    QString baud;
    QString status;
  };
  // The cases fail at the checks of Play in their order: the playback, the port, then the baud
  // rate. Each is good in whatever is checked before its own fault.
  const Case cases[] = {
      {"0+10\r\nW-5\r\n", QString::fromStdString(peer.PortPath()), "9600",
       "1行目の待ち時間 -5 ms は負の数のため再生できません (Arduino では約49.7日の待ちになりま"
       "す)。"},
      {"0+10\r\n", "", "9600", "ポートを選んでください。"},
      {"0+10\r\n", QString::fromStdString(peer.PortPath()), "fast",
       "通信速度には正の整数を入れてください。"},
  };
  for (const Case& c : cases) {
    SetMotion(c.script, ConversionMode::kWired);
    ChoosePort(c.port, c.baud);
    QTest::mouseClick(controls_->playButton(), Qt::LeftButton);
    // Needs no waiting, because these refusals come from Play itself before the player is started.
    EXPECT_FALSE(controls_->player().IsPlaying());
    EXPECT_EQ(Status(), c.status);
  }
  // A port that is not there fails on the player's thread and says so.
  ChoosePort(QStringLiteral("/dev/kanbelogen-no-such-port"));
  QTest::mouseClick(controls_->playButton(), Qt::LeftButton);
  WaitForTheEnd();
  EXPECT_TRUE(Status().startsWith("ポート /dev/kanbelogen-no-such-port が見つかりません。"))
      << Status().toStdString();
  // Two of the refused cases named this peer's port, yet nothing may have been sent to it.
  EXPECT_TRUE(peer.Bytes().empty());
  // The port is saved before the player tries to open it, so even one that fails to open is
  // remembered.
  EXPECT_FALSE(settings_.value("play/port").toString().isEmpty());
}

}  // namespace
}  // namespace kanbelogen
