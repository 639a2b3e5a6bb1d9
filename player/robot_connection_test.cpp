#include "player/robot_connection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "conversion/live_send_queue.h"
#include "conversion/motion_playback.h"
#include "player/recording_peer_for_test.h"

namespace kanbelogen {
namespace {

using Bytes = std::vector<uint8_t>;
using State = RobotConnection::State;
using std::chrono::milliseconds;

constexpr uint32_t kBaud = 115200;

/// Runs the event loop until done() holds or 5 seconds have passed; done()'s last answer.
bool WaitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(5000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

LiveFrames Pose(uint8_t value, bool digital = false) {
  LiveFrames frames;
  frames.servoRow.fill(value);
  frames.servoRow.front() = 253;
  frames.servoRow.back() = 254;
  if (digital) frames.digitalRow = std::array<uint8_t, 8>{253, 8, 7, value, 0, 0, 0, 254};
  return frames;
}

Bytes Row(const LiveFrames& frames) {
  return Bytes(frames.servoRow.begin(), frames.servoRow.end());
}

Bytes ServoHeader(uint8_t number) {
  return {15, 90, 39, 19, number, 255, 255, 255, 255, 255, 255, 255, 255};
}

Bytes Joined(const std::vector<Bytes>& frames) {
  Bytes all;
  for (const Bytes& frame : frames) all.insert(all.end(), frame.begin(), frame.end());
  return all;
}

/// A connection to a recording peer on a pseudo-terminal, connected in mode.
struct Connected {
  explicit Connected(ConversionMode mode) {
    connection.Connect(peer.PortPath(), kBaud, mode);
    EXPECT_TRUE(WaitFor([&] { return connection.state() != State::kConnecting; }));
    EXPECT_EQ(connection.state(), State::kConnected);
  }
  /// Waits until the peer holds count bytes, and a little longer for any more.
  Bytes Received(std::size_t count) {
    WaitFor([&] { return peer.Bytes().size() >= count; });
    std::this_thread::sleep_for(milliseconds(30));
    QCoreApplication::processEvents();
    return peer.Bytes();
  }
  RecordingPeer peer;
  RobotConnection connection;
};

TEST(RobotConnection, SendsNothingBeforeItIsConnected) {
  RecordingPeer peer;
  RobotConnection connection;
  connection.SendLive(Pose(1));
  EXPECT_FALSE(connection.Play(MotionPlayback{}));
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_TRUE(peer.Bytes().empty());
  EXPECT_EQ(connection.state(), State::kDisconnected);
}

TEST(RobotConnection, SendsLiveFramesInItsMode) {
  {
    Connected wired(ConversionMode::kWired);
    wired.connection.SendLive(Pose(7, true));
    const LiveFrames pose = Pose(7, true);
    EXPECT_EQ(wired.Received(34),
              Joined({Row(pose), Bytes(pose.digitalRow->begin(), pose.digitalRow->end())}));
  }
  Connected wireless(ConversionMode::kWireless);
  std::vector<Bytes> expected;
  for (uint8_t value : {1, 2, 3, 4}) {
    wireless.connection.SendLive(Pose(value));
    // Further apart than the spacing, so that each goes.
    std::this_thread::sleep_for(milliseconds(25));
    QCoreApplication::processEvents();
  }
  const uint8_t headers[] = {0, 1, 2, 1};
  for (uint8_t i = 0; i < 4; ++i) {
    expected.push_back(ServoHeader(headers[i]));
    expected.push_back(Row(Pose(static_cast<uint8_t>(i + 1))));
  }
  EXPECT_EQ(wireless.Received(4 * 39), Joined(expected));
}

// 100 changes in 100 ms: at most one frame every 20 ms goes, and the last change always.
TEST(RobotConnection, SendsTheNewestFramesAtMostEveryTwentyMilliseconds) {
  Connected robot(ConversionMode::kWired);
  const auto start = std::chrono::steady_clock::now();
  for (int step = 1; step <= 100; ++step) {
    robot.connection.SendLive(Pose(static_cast<uint8_t>(step)));
    std::this_thread::sleep_until(start + milliseconds(step));
  }
  WaitFor([&] {
    const Bytes bytes = robot.peer.Bytes();
    return bytes.size() >= 26 && bytes[bytes.size() - 2] == 100;
  });
  const Bytes bytes = robot.peer.Bytes();
  ASSERT_EQ(bytes.size() % 26, 0u);
  const std::size_t frames = bytes.size() / 26;
  EXPECT_GE(frames, 2u);
  EXPECT_LE(frames, 6u);
  EXPECT_EQ(bytes[bytes.size() - 2], 100) << "the final value";
}

// Frames offered before a stop and not yet written are never written: of two offered together,
// one may have gone before the stop (the first, or the second in its place), and the other waits
// for the spacing and is dropped.
TEST(RobotConnection, StopSendingDropsWhatWaits) {
  Connected robot(ConversionMode::kWired);
  robot.connection.SendLive(Pose(1));
  robot.connection.SendLive(Pose(2));
  robot.connection.StopSending();
  std::this_thread::sleep_for(milliseconds(60));
  QCoreApplication::processEvents();
  const Bytes stopped = robot.peer.Bytes();
  EXPECT_TRUE(stopped.empty() || stopped == Row(Pose(1)) || stopped == Row(Pose(2)))
      << stopped.size() << " bytes";
  // The next frame after the stop goes again.
  robot.connection.SendLive(Pose(4));
  EXPECT_EQ(robot.Received(stopped.size() + 26), Joined({stopped, Row(Pose(4))}));
}

// Disconnecting, or closing the window that owns the connection, in the middle of a play: the
// step being written goes out whole (never a header without its row), and nothing after it.
TEST(RobotConnection, DisconnectingLetsTheStepBeingWrittenFinish) {
  std::string script;
  for (int pose = 0; pose < 40; ++pose)
    script += "0+" + std::to_string(10 + pose % 2) + "\r\nW20\r\n";
  const PlaybackResult built =
      BuildMotionPlayback(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWireless);
  ASSERT_TRUE(built.ok());
  for (bool destroyed : {false, true}) {
    for (int afterMs : {150, 180, 200}) {
      SCOPED_TRACE((destroyed ? "destroyed after " : "disconnected after ") +
                   std::to_string(afterMs) + " ms");
      RecordingPeer peer;
      {
        RobotConnection connection;
        connection.Connect(peer.PortPath(), kBaud, ConversionMode::kWireless);
        ASSERT_TRUE(WaitFor([&] { return connection.IsConnected(); }));
        ASSERT_TRUE(connection.Play(*built));
        WaitFor([&] { return !peer.Bytes().empty(); });
        std::this_thread::sleep_for(milliseconds(afterMs));
        if (!destroyed) {
          connection.Disconnect();
          EXPECT_EQ(connection.state(), State::kDisconnected);
          ASSERT_TRUE(WaitFor([&] { return !connection.IsPlaying(); }));
          EXPECT_EQ(connection.LastPlayOutcome().ending, PlayOutcome::Ending::kStopped);
        }
      }
      std::this_thread::sleep_for(milliseconds(50));
      const Bytes bytes = peer.Bytes();
      ASSERT_LT(bytes.size(), built->bytes.size());
      // 40 steps of 13 + 26 bytes: the bytes end where a step ends.
      EXPECT_EQ(bytes.size() % 39, 0u) << bytes.size();
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), built->bytes.begin()));
    }
  }
}

// The first frame goes at once and the second waits for the spacing, so a Disconnect within the
// spacing drops it. A machine that keeps this thread from the processor for longer lets the second
// go before the Disconnect, as it should; a frame offered after it never goes.
TEST(RobotConnection, FramesNotWrittenWhenItDisconnectsAreNotSent) {
  Connected robot(ConversionMode::kWired);
  const auto offered = std::chrono::steady_clock::now();
  robot.connection.SendLive(Pose(1));
  robot.connection.SendLive(Pose(2));
  robot.connection.Disconnect();
  const bool withinSpacing = std::chrono::steady_clock::now() - offered < kLiveSendSpacing;
  robot.connection.SendLive(Pose(3));
  // Connected again once the thread has closed the port: everything it wrote has been written.
  robot.connection.Connect(robot.peer.PortPath(), kBaud, ConversionMode::kWired);
  ASSERT_TRUE(WaitFor([&] { return robot.connection.IsConnected(); }));
  std::this_thread::sleep_for(milliseconds(30));
  const Bytes bytes = robot.peer.Bytes();
  std::vector<Bytes> allowed = {{}, Row(Pose(1)), Row(Pose(2))};
  if (!withinSpacing) allowed.push_back(Joined({Row(Pose(1)), Row(Pose(2))}));
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), bytes), allowed.end())
      << bytes.size() << " bytes, " << (withinSpacing ? "" : "not ") << "within the spacing";
}

TEST(RobotConnection, TellsWhyItCannotConnectAsPlayDoes) {
  RecordingPeer peer;
  QSerialPort holder(QString::fromStdString(peer.PortPath()));
  ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
  struct Case {
    std::string port;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"/dev/kanbelogen-no-such-port",
       "ポート /dev/kanbelogen-no-such-port "
       "が見つかりません。ケーブルがつながっているか、ポートの名前が正しいか確かめてください。"},
      {peer.PortPath(), "ポート " + peer.PortPath() +
                            " はほかのプログラムが使っています。シリアルモニターなど、このポートを"
                            "開いているプログラムを閉じてください。"},
  };
  for (const Case& c : cases) {
    RobotConnection connection;
    QString failure;
    QObject::connect(&connection, &RobotConnection::ConnectionFailed,
                     [&failure](const QString& message) { failure = message; });
    connection.Connect(c.port, kBaud, ConversionMode::kWired);
    EXPECT_EQ(connection.state(), State::kConnecting);
    ASSERT_TRUE(WaitFor([&] { return connection.state() == State::kDisconnected; }));
    EXPECT_EQ(failure.toStdString(), c.message);
  }
}

// What the board sends reaches the connection's owner while connected, and only then: not what
// waited in the port before it was opened, not what comes after it was disconnected; a line to
// the board goes only while connected.
TEST(RobotConnection, TalksWithTheBoardOnlyWhileConnected) {
  RecordingPeer peer;
  RobotConnection connection;
  QByteArray received;
  QObject::connect(&connection, &RobotConnection::Received,
                   [&received](const QByteArray& bytes) { received += bytes; });
  ASSERT_TRUE(peer.Write("before\r\n"));
  std::this_thread::sleep_for(milliseconds(50));
  connection.Connect(peer.PortPath(), kBaud, ConversionMode::kWired);
  ASSERT_TRUE(WaitFor([&] { return connection.IsConnected(); }));
  ASSERT_TRUE(peer.Write("walk\r\n"));
  ASSERT_TRUE(peer.Write(std::string_view("done\r\n\x00\xff", 8)));
  const QByteArray expected("walk\r\ndone\r\n\x00\xff", 14);
  EXPECT_TRUE(WaitFor([&] { return received.size() >= expected.size(); }));
  EXPECT_EQ(received, expected);

  // And the board is answered the same way: a line goes as it is, only while connected.
  // (The pseudo-terminal echoed what the peer wrote before the port was opened.)
  const std::size_t echoed = peer.Bytes().size();
  EXPECT_TRUE(connection.SendText("walk\n"));
  EXPECT_TRUE(WaitFor([&] { return peer.Bytes().size() >= echoed + 5; }));
  const Bytes sent = peer.Bytes();
  EXPECT_EQ(Bytes(sent.begin() + static_cast<std::ptrdiff_t>(echoed), sent.end()),
            Bytes({'w', 'a', 'l', 'k', '\n'}));
  connection.Disconnect();
  EXPECT_FALSE(connection.SendText("list\n"));
  ASSERT_TRUE(peer.Write("after\r\n"));
  std::this_thread::sleep_for(milliseconds(50));
  QCoreApplication::processEvents();
  EXPECT_EQ(received, expected);
}

TEST(RobotConnection, APortThatGoesAwayDisconnectsWithTheMessage) {
  Connected robot(ConversionMode::kWired);
  QString failure;
  QObject::connect(&robot.connection, &RobotConnection::ConnectionFailed,
                   [&failure](const QString& message) { failure = message; });
  robot.peer.Close();
  ASSERT_TRUE(WaitFor([&] { return !robot.connection.IsConnected(); }));
  EXPECT_EQ(failure.toStdString(), "ポート " + robot.peer.PortPath() +
                                       " との接続が切れました (ケーブルが抜けたか、機器の電源が"
                                       "切れました)。切断しました。");
  robot.connection.SendLive(Pose(1));
}

// A play on the connection sends the playback's bytes; the live frames after it go on with the
// header series where the play left it.
TEST(RobotConnection, PlaysOnTheOpenPortAndGoesOnAfterIt) {
  Connected robot(ConversionMode::kWireless);
  const PlaybackResult built = BuildMotionPlayback(
      ConvertMotion("0+10\r\n0+20\r\n0+30\r\n", RobotCalibration{}), ConversionMode::kWireless);
  ASSERT_TRUE(built.ok());
  ASSERT_TRUE(robot.connection.Play(*built));
  EXPECT_FALSE(robot.connection.Play(*built)) << "a second play beside the first";
  robot.connection.SendLive(Pose(9));  // ignored while the play runs
  ASSERT_TRUE(WaitFor([&] { return !robot.connection.IsPlaying(); }));
  EXPECT_EQ(robot.connection.LastPlayOutcome().ending, PlayOutcome::Ending::kCompleted);
  robot.connection.SendLive(Pose(8));
  // The play's headers were m0 m1 m2: the next is m1.
  Bytes expected = built->bytes;
  const Bytes after = Joined({ServoHeader(1), Row(Pose(8))});
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(robot.Received(expected.size()), expected);
}

}  // namespace
}  // namespace kanbelogen
