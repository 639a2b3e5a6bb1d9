/*
 * Checks the pose subcommand from its argument list to its output, through RunSubcommand on a fake
 * file system. The expected rows are built once from the table below and shared by the dry runs,
 * which compare standard output, and by the port test, which compares what a recording player was
 * handed. Each run starts with an empty terminal, while the files and the chosen player last for
 * the whole test.
 */
#include "cli/pose_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/recording_player_for_test.h"
#include "cli/wave_robot_for_test.h"
#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

// The wave robot with a motion of two poses, a speed line and a digital line between them, an
// end line and a line after it.
const std::string kTable =
    ";Table\r\nS10\r\n0+20,1+30\r\nS5,W100\r\nD0=1\r\n1-100,3+5\r\nE\r\n5+10\r\n";

/// A servo row as the sketch's table holds it: channel 1 turns the other way (221 minus its
/// value).
std::string ServoRow(int speedCode, const std::string& channels0To3) {
  std::string row = "253,26,6,1," + std::to_string(speedCode) + "," + channels0To3;
  for (int channel = 4; channel < kChannelCount; ++channel) row += ",0";
  return row + ",254\n";
}
const std::string kPose0 = ServoRow(9, "110,91,0,0");
// The second pose line names only channels 1 and 3, yet channel 0 keeps its 110 from the first: a
// pose line changes the channels it names and holds the others. Channel 1 goes from 91 to 220,
// which is 130 and 1 before the 221 is applied.
const std::string kPose1 = ServoRow(8, "110,220,0,95");
// Expected for lines before D0=1 as well: a motion with a digital line anywhere sends the digital
// row with every pose.
const std::string kOutputsOff = "253,8,7,0,0,0,0,254\n";
const std::string kOutput0On = "253,8,7,1,0,0,0,254\n";
const std::string kServoHeader0 = "15,90,39,19,0,255,255,255,255,255,255,255,255\n";
const std::string kDigitalHeader0 = "15,90,21,19,3,255,255,255,255,255,255,255,255\n";

class PoseCommandTest : public testing::Test {
 protected:
  PoseCommandTest() {
    files_.AddFile("/robot/robot.ini", WaveIni());
    files_.AddFile("/robot/table.msf", kTable);
    files_.AddFile("/robot/bad.msf", ";Bad\r\n0+20\r\n0+20,5\r\n");
  }

  int Run(const std::vector<std::string>& arguments) {
    // Clears the output of the run before, so a test can call Run several times and compare whole
    // strings.
    terminal_ = Terminal{};
    return RunSubcommand(arguments, terminal_, files_, nullptr, player_);
  }

  FakeFileSystem files_;
  Terminal terminal_;
  // Null unless a test sets it, so the dry runs also prove that they need no player, and the usage
  // test gets the message of a program that cannot send.
  MotionPlayer* player_ = nullptr;
};

TEST_F(PoseCommandTest, DryRunWritesTheFramesThatLineHolds) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string file;
    std::string line;
    std::string output;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"before the first pose",
       {},
       "table.msf",
       "0",
       "",
       "/robot/table.msf: 0行目までにポーズ行がありません。\n"},
      {"on the speed line before it",
       {},
       "table.msf",
       "1",
       "",
       "/robot/table.msf: 1行目までにポーズ行がありません。\n"},
      {"on a pose", {}, "table.msf", "2", kPose0 + kOutputsOff, ""},
      {"on a speed line after it", {}, "table.msf", "3", kPose0 + kOutputsOff, ""},
      {"on a digital line", {}, "table.msf", "4", kPose0 + kOutput0On, ""},
      {"on the last pose", {}, "table.msf", "5", kPose1 + kOutput0On, ""},
      {"after the end line", {}, "table.msf", "7", kPose1 + kOutput0On, ""},
      {"the empty line after the last", {}, "table.msf", "8", kPose1 + kOutput0On, ""},
      {"wireless",
       {"--wireless"},
       "table.msf",
       "5",
       kServoHeader0 + kPose1 + kDigitalHeader0 + kOutput0On,
       ""},
      {"with the port of a real send",
       {"--port", "COM3", "--baud", "9600"},
       "table.msf",
       "2",
       kPose0 + kOutputsOff,
       ""},
      {"past the script's end",
       {},
       "table.msf",
       "9",
       "",
       "/robot/table.msf: 9行目はありません (スクリプトは 9 行です)。\n"},
      {"a script that does not convert",
       {},
       "bad.msf",
       "1",
       "",
       "/robot/bad.msf: 不適切な文字列を検出2行目 \n0+20,5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"pose", "--dry-run"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("/robot/" + c.file);
    arguments.push_back(c.line);
    // An empty error text stands for success, so a case that fails must give its message.
    EXPECT_EQ(Run(arguments), c.error.empty() ? kExitSuccess : kExitFailure);
    EXPECT_EQ(terminal_.standardOutput, c.output);
    EXPECT_EQ(terminal_.standardError, c.error);
  }
}

TEST_F(PoseCommandTest, SendsTheFramesTogetherToThePort) {
  RecordingPlayer player;
  player_ = &player;
  ASSERT_EQ(Run({"pose", "--port", "COM3", "--baud", "115200", "--start-delay", "2000",
                 "--wireless", "/robot/table.msf", "7"}),
            kExitSuccess)
      << terminal_.standardError;
  // Must stop the test on a mismatch, since the checks below index the first entry of played and
  // requests.
  ASSERT_EQ(player.played.size(), 1u);
  EXPECT_EQ(FrameLines(player.played[0]), kServoHeader0 + kPose1 + kDigitalHeader0 + kOutput0On);
  // The same step and a start of 0 for all four frames mean that headers and rows leave together,
  // with no wait between servo and digital row.
  for (const PlayedFrame& frame : player.played[0].frames) {
    EXPECT_EQ(frame.stepIndex, 0u) << "one write";
    EXPECT_EQ(frame.startMs, 0);
  }
  EXPECT_EQ(player.requests[0].port, "COM3");
  EXPECT_EQ(player.requests[0].baud, 115200u);
  EXPECT_EQ(player.requests[0].startDelayMs, 2000);
  EXPECT_EQ(terminal_.standardError,
            "/robot/table.msf: 7行目のポーズ (5行目のポーズ行) を COM3 に送りました\n");
  EXPECT_EQ(terminal_.standardOutput, "");

  // The recording player still records the play and then returns this ending, so the port's
  // message must come out behind the file name.
  player.outcome = PlayOutcome{
      PlayOutcome::Ending::kFailed, 0,
      Failure<PlayProblem>{PlayProblem::kPortNotOpened, "ポート COM3 が見つかりません。"}};
  EXPECT_EQ(Run({"pose", "-p", "COM3", "--baud", "9600", "/robot/table.msf", "2"}), kExitFailure);
  EXPECT_EQ(terminal_.standardError, "/robot/table.msf: ポート COM3 が見つかりません。\n");
  // No pose, no port.
  EXPECT_EQ(Run({"pose", "-p", "COM3", "--baud", "9600", "/robot/table.msf", "0"}), kExitFailure);
  EXPECT_EQ(player.played.size(), 2u);
}

TEST_F(PoseCommandTest, UsageErrorsNameWhatIsMissing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"pose", "--dry-run", "/robot/table.msf"},
       "モーションのファイル (または -) と行番号を指定してください"},
      {{"pose", "--dry-run", "/robot/table.msf", "2", "3"}, "引数が多すぎます: 3"},
      {{"pose", "--dry-run", "/robot/table.msf", "x"},
       "行番号には 0 から 32766 までの整数を指定してください: x"},
      {{"pose", "--dry-run", "/robot/table.msf", "32767"},
       "行番号には 0 から 32766 までの整数を指定してください: 32767"},
      {{"pose", "--dry-run=yes", "/robot/table.msf", "2"}, "オプション --dry-run は値をとりません"},
      {{"pose", "--baud", "9600", "/robot/table.msf", "2"},
       "--port PORT (送り先のシリアルポート) を指定してください"},
      {{"pose", "--port", "COM3", "/robot/table.msf", "2"},
       "--baud N (通信速度) を指定してください"},
      {{"pose", "--dry-run", "-", "2"},
       "標準入力 (-) を変換するときは --robot DIR か --no-robot を指定してください"},
      {{"pose", "--dry-run", "--sketch", "/robot/table.msf", "2"},
       "不明なオプションです: --sketch"},
      // Only the window program can send.
      {{"pose", "--port", "COM3", "--baud", "9600", "/robot/table.msf", "2"},
       "このプログラムはシリアルポートに送れません (pose)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(Run(c.arguments), kExitUsage);
    EXPECT_EQ(terminal_.standardError,
              "kanbelogen: " + c.message + "\n\n" + UsageText(Subcommand::kPose));
  }
}

}  // namespace
}  // namespace kanbelogen
