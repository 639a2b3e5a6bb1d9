/*
 * Plays generated motions against a RecordingPeer and compares the bytes it received, the frame
 * count and the ending with the playback. SerialPlayer under an event loop and
 * TerminalMotionPlayer under SIGINT are wrapped in functions of one signature, so the stop test
 * and the whole-play test run the same checks on both. A Stopper thread acts in mid-play, timed
 * from the first bytes the peer sees. The last two tests cover ports that cannot be opened and the
 * choice of problem and message.
 */
#include "player/serial_player.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "conversion/motion_playback.h"
#include "player/recording_peer_for_test.h"
#include "player/serial_port_problem.h"
#include "player/terminal_motion_player.h"

namespace kanbelogen {
namespace {

using Ending = PlayOutcome::Ending;
using std::chrono::milliseconds;

constexpr uint32_t kBaud = 115200;

/// A motion of `steps` poses, each followed by a wait of waitMs; every pose moves channel 0.
std::string StepMotion(int steps, int waitMs) {
  std::string script;
  for (int step = 0; step < steps; ++step) {
    // The angle alternates, so no pose repeats the one before it: two steps of 25 ms give 0+10,
    // W25, 0+11, W25.
    script += "0+" + std::to_string(10 + step % 2) + "\r\nW" + std::to_string(waitMs) + "\r\n";
  }
  return script;
}

MotionPlayback PlaybackOf(const std::string& script, ConversionMode mode) {
  PlaybackResult built = BuildMotionPlayback(ConvertMotion(script, RobotCalibration{}), mode);
  EXPECT_TRUE(built.ok()) << (built ? "" : built.failure().message);
  // A failed build is reported above but does not end the test; the caller goes on with an empty
  // playback and has to check for it where that matters.
  return built ? std::move(built).value() : MotionPlayback{};
}

/// Calls stop once the peer has received the first step and then stopAfter has passed.
class Stopper {
 public:
  Stopper(const RecordingPeer& peer, std::optional<milliseconds> stopAfter,
          std::function<void()> stop) {
    // Without a delay no thread starts, and the destructor finds nothing to join.
    if (!stopAfter) return;
    thread_ = std::thread([&peer, delay = *stopAfter, stop = std::move(stop)] {
      // The limit keeps the destructor's join from hanging when a play never sends anything. After
      // it has passed, stop is still called.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (peer.Bytes().empty() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(milliseconds(1));
      }
      // The delay counts from the moment the polling loop sees bytes, so it runs slightly behind
      // the motion's own clock.
      std::this_thread::sleep_for(delay);
      stop();
    });
  }
  ~Stopper() {
    // Destroying a joinable std::thread terminates the process. The join also keeps the peer and
    // whatever stop refers to in use only while they exist, provided they were declared before the
    // Stopper.
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

/// Plays with a SerialPlayer as the window does; its stop is called from another thread.
PlayOutcome PlayInWindowsWay(const MotionPlayback& playback, const RecordingPeer& peer,
                             std::optional<milliseconds> stopAfter) {
  SerialPlayer player;
  QEventLoop loop;
  QObject::connect(&player, &SerialPlayer::Finished, &loop, &QEventLoop::quit);
  const PlayRequest request{peer.PortPath(), kBaud, 0};
  EXPECT_TRUE(player.Start(playback, request));
  // Refused however short the play is: playing_ is cleared by a queued call, which cannot run
  // before loop.exec() below. For the same reason Finished cannot arrive too early and leave the
  // loop without its quit.
  EXPECT_FALSE(player.Start(playback, request)) << "a second play started beside the first";
  const Stopper stopper(peer, stopAfter, [&player] { player.Stop(); });
  loop.exec();
  EXPECT_FALSE(player.IsPlaying());
  return player.LastOutcome();
}

/// Plays as `kanbelogen play` does, interrupted by SIGINT (Ctrl+C).
PlayOutcome PlayInTerminalsWay(const MotionPlayback& playback, const RecordingPeer& peer,
                               std::optional<milliseconds> stopAfter) {
  // Created before the player, yet the signal waits for the peer's first bytes and so falls into a
  // running play. By default SIGINT would end the test process.
  const Stopper stopper(peer, stopAfter, [] { ::kill(::getpid(), SIGINT); });
  TerminalMotionPlayer player;
  return player.Play(playback, {peer.PortPath(), kBaud, 0}, {});
}

using PlayWay = PlayOutcome (*)(const MotionPlayback&, const RecordingPeer&,
                                std::optional<milliseconds>);

struct NamedWay {
  const char* name;
  PlayWay play;
};
const NamedWay kWays[] = {{"window's stop", PlayInWindowsWay}, {"Ctrl+C", PlayInTerminalsWay}};

/// The index of the first frame whose bytes begin at offset, or frames.size() at the end.
std::size_t FrameStartingAt(const MotionPlayback& playback, std::size_t offset) {
  // Given the number of bytes received, the result is the number of whole frames received. With
  // frames at 0, 8 and 16 and 24 bytes in all, 16 gives 2, 24 gives 3, and 20 gives SIZE_MAX
  // because it lies inside a frame.
  for (std::size_t i = 0; i < playback.frames.size(); ++i) {
    if (playback.frames[i].offset == offset) return i;
  }
  return offset == playback.bytes.size() ? playback.frames.size() : SIZE_MAX;
}

// Steps start at 0, 156 (pose 0 waits 131 ms, then 25), 183, 210 ms and so on. Stops just
// before, on and just after those times leave the peer with whole steps only, ending where a
// step ends, and nothing follows the stop.
TEST(SerialPlayer, StopInMidMotionLeavesNoPartialFrame) {
  const MotionPlayback playback = PlaybackOf(StepMotion(40, 25), ConversionMode::kWireless);
  ASSERT_FALSE(playback.frames.empty());
  for (const NamedWay& way : kWays) {
    // Thread timing may put a stop at 156 on either side of that step's start. Both are accepted,
    // since the bytes are compared with the count the outcome reports, not with a fixed one.
    for (int stopMs : {150, 156, 157, 183, 200}) {
      SCOPED_TRACE(std::string(way.name) + ", stop after " + std::to_string(stopMs) + " ms");
      RecordingPeer peer;
      ASSERT_FALSE(peer.PortPath().empty());
      const PlayOutcome outcome = way.play(playback, peer, milliseconds(stopMs));
      EXPECT_EQ(outcome.ending, Ending::kStopped);
      EXPECT_FALSE(outcome.failure.has_value());
      ASSERT_GT(outcome.framesSent, 0u);
      ASSERT_LT(outcome.framesSent, playback.frames.size());
      // Longer than two step distances of 27 ms, so a step wrongly written after the stop would
      // show up in the bytes read next.
      std::this_thread::sleep_for(milliseconds(60));
      const std::vector<uint8_t> received = peer.Bytes();
      const std::size_t frame = FrameStartingAt(playback, received.size());
      // Has to end the test on failure, because frame - 1 is used as an index below.
      ASSERT_NE(frame, SIZE_MAX) << received.size() << " bytes end inside a frame";
      EXPECT_EQ(frame, outcome.framesSent);
      // A header alone would leave the radio link waiting for its row.
      EXPECT_NE(playback.frames[frame - 1].source.array, FrameArray::kHeader);
      // The received size was found among the playback's offsets, so comparing that many bytes
      // stays within playback.bytes.
      EXPECT_TRUE(std::equal(received.begin(), received.end(), playback.bytes.begin()));
    }
  }
}

TEST(SerialPlayer, AWholePlaySendsEveryByteAndCompletes) {
  const MotionPlayback playback = PlaybackOf(StepMotion(6, 10), ConversionMode::kWireless);
  for (const NamedWay& way : kWays) {
    SCOPED_TRACE(way.name);
    RecordingPeer peer;
    const PlayOutcome outcome = way.play(playback, peer, std::nullopt);
    EXPECT_EQ(outcome.ending, Ending::kCompleted)
        << (outcome.failure ? outcome.failure->message : "");
    EXPECT_EQ(outcome.framesSent, playback.frames.size());
    // Gives the peer time to record the last bytes after the play has returned.
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_EQ(peer.Bytes(), playback.bytes);
  }
}

// The peer goes away while the player writes frames, and while it waits a long timer wait: the
// play stops with the message at once, not when the wait would have ended.
TEST(SerialPlayer, ClosingThePeerStopsThePlayWithTheMessage) {
  const std::vector<std::string> scripts = {StepMotion(200, 20), "0+10\r\nW32767\r\n1+10\r\n"};
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script.substr(0, 20));
    const MotionPlayback playback = PlaybackOf(script, ConversionMode::kWired);
    RecordingPeer peer;
    // Closing the peer takes the place of a stop, so the play itself is given no stop time.
    const Stopper unplug(peer, milliseconds(150), [&peer] { peer.Close(); });
    const auto start = std::chrono::steady_clock::now();
    const PlayOutcome outcome = PlayInWindowsWay(playback, peer, {});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(outcome.ending, Ending::kFailed);
    ASSERT_TRUE(outcome.failure.has_value());
    // A write that merely timed out would give kWriteTimedOut and fail here.
    EXPECT_EQ(outcome.failure->kind, PlayProblem::kPortLost);
    EXPECT_EQ(outcome.failure->message, "ポート " + peer.PortPath() +
                                            " との接続が切れました (ケーブルが抜けたか、機器の電源"
                                            "が切れました)。再生を止めました。");
    EXPECT_GT(outcome.framesSent, 0u);
    EXPECT_LT(outcome.framesSent, playback.frames.size());
    // Far below the second script's wait of 32767 ms, so a play that sat through it fails.
    EXPECT_LT(took, std::chrono::seconds(10)) << "the play waited on after the port went away";
  }
}

TEST(SerialPlayer, TellsWhyAPortCannotBeUsed) {
  const MotionPlayback playback = PlaybackOf("0+10\r\n", ConversionMode::kWired);
  RecordingPeer peer;
  QSerialPort holder(QString::fromStdString(peer.PortPath()));
  // Stays open through all the cases, which is what makes the peer's port busy in the third one.
  ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
  struct Case {
    std::string port;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"/dev/kanbelogen-no-such-port",
       "ポート /dev/kanbelogen-no-such-port "
       "が見つかりません。ケーブルがつながっているか、ポートの名前が正しいか確かめてください。"},
      {"/dev/null", "ポート /dev/null を開けません。シリアルポートの名前か確かめてください。"},
      {peer.PortPath(), "ポート " + peer.PortPath() +
                            " はほかのプログラムが使っています。シリアルモニターなど、このポートを"
                            "開いているプログラムを閉じてください。"},
  };
  for (const Case& c : cases) {
    SerialPlayer player;
    QEventLoop loop;
    QObject::connect(&player, &SerialPlayer::Finished, &loop, &QEventLoop::quit);
    player.Start(playback, {c.port, kBaud, 0});
    // Returns for a failed open too, since the job posts its outcome and Finished whatever the
    // ending.
    loop.exec();
    const PlayOutcome& outcome = player.LastOutcome();
    EXPECT_EQ(outcome.ending, Ending::kFailed);
    ASSERT_TRUE(outcome.failure.has_value()) << c.port;
    EXPECT_EQ(outcome.failure->kind, PlayProblem::kPortNotOpened);
    EXPECT_EQ(outcome.failure->message, c.message);
    EXPECT_EQ(outcome.framesSent, 0u);
  }
  // The third case names this peer's port, but the play must be refused before it writes a byte.
  EXPECT_TRUE(peer.Bytes().empty());
}

TEST(OpenProblem, TellsABusyPortFromOneTheUserMayNotOpen) {
  struct Case {
    QSerialPort::SerialPortError error;
    bool userMayOpen;
    SerialPortProblem problem;
  };
  // Only PermissionError depends on userMayOpen: a user who has the right to open the port must
  // have been refused because it is in use.
  const std::vector<Case> cases = {
      {QSerialPort::DeviceNotFoundError, true, SerialPortProblem::kNotFound},
      {QSerialPort::PermissionError, true, SerialPortProblem::kBusy},
      {QSerialPort::PermissionError, false, SerialPortProblem::kNoPermission},
      {QSerialPort::OpenError, true, SerialPortProblem::kCannotOpen},
      {QSerialPort::UnsupportedOperationError, true, SerialPortProblem::kCannotOpen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenProblem(c.error, c.userMayOpen), c.problem) << c.error << " " << c.userMayOpen;
  }
  // The baud rate is passed in both calls but appears only in the message about an unsupported
  // speed.
  EXPECT_EQ(SerialPortProblemMessage(SerialPortProblem::kNoPermission, "/dev/ttyUSB0", 9600),
            "ポート /dev/ttyUSB0 を開く権限がありません。ユーザーを dialout グループに加えて (sudo "
            "usermod -a -G dialout ユーザー名)、ログインし直してください。");
  EXPECT_EQ(SerialPortProblemMessage(SerialPortProblem::kUnsupportedBaud, "COM3", 250000),
            "ポート COM3 は通信速度 250000 に対応していません。");
}

}  // namespace
}  // namespace kanbelogen
