/*
 * Runs ports, upload and play through RunSubcommand against made-up serial devices and checks the
 * text, the exit code and the port chosen. The fixture points HOME and KANBELOGEN_ARDUINO_AVR at
 * scratch folders, so that boards are matched against the boards.txt written in SetUp. The tests
 * change plugged_ between calls of Run, whose lister hands out the current content.
 * PortRecordingPlayer takes the place of a real player, so play can be followed up to the port it
 * would use.
 */
#include "cli/ports_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/wave_robot_for_test.h"
#include "conversion/motion_player.h"
#include "robot/fake_file_system.h"
#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

// Leaves manufacturer unset, which is why the JSON below expects an empty string for it.
SerialPortInfo Port(std::string port, std::optional<uint16_t> vendor = std::nullopt,
                    std::optional<uint16_t> product = std::nullopt, std::string serial = "",
                    std::string description = "") {
  SerialPortInfo info;
  info.port = std::move(port);
  info.vendorId = vendor;
  info.productId = product;
  info.serialNumber = std::move(serial);
  info.description = std::move(description);
  return info;
}

/// Records the port it is asked to play on and plays nothing.
class PortRecordingPlayer final : public MotionPlayer {
 public:
  PlayOutcome Play(const MotionPlayback&, const PlayRequest& request,
                   const PlayProgress&) override {
    ports.push_back(request.port);
    // A failed ending makes play return kExitFailure, which keeps a run that reached the player
    // apart from a refused port choice, which returns kExitUsage.
    return PlayOutcome{PlayOutcome::Ending::kFailed, 0,
                       Failure<PlayProblem>{PlayProblem::kPortNotOpened, "再生しないテストです"}};
  }
  std::vector<std::string> ports;
};

/// Fake USB serial devices, as the system would describe them, and a core of the test's own
/// that names the USB ids of an Uno and a Leonardo.
class PortsCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The Nano has no vid or pid lines, so no plugged-in device can match it; the upload case with
    // --board nano depends on that. The Uno and the Leonardo share vendor 0x2341 and differ by
    // product id alone.
    std::ofstream(core_ / "boards.txt") << "uno.name=Arduino Uno\n"
                                           "uno.build.mcu=atmega328p\n"
                                           "uno.vid.0=0x2341\nuno.pid.0=0x0043\n"
                                           "uno.upload.protocol=arduino\n"
                                           "leonardo.name=Arduino Leonardo\n"
                                           "leonardo.build.mcu=atmega32u4\n"
                                           "leonardo.vid.0=0x2341\nleonardo.pid.0=0x8036\n"
                                           "nano.name=Arduino Nano\n"
                                           "nano.build.mcu=atmega328p\n"
                                           "nano.upload.protocol=arduino\n";
    std::ofstream(core_ / "platform.txt") << "";
    files_.AddFile("/robot/robot.ini", WaveIni());
    files_.AddFile("/robot/wave.msf", kWave);
  }

  int Run(std::vector<std::string> arguments, bool terminal = false) {
    // A fresh Terminal and an emptied progress_ keep one command's text out of the checks on the
    // next, as a test calls Run several times.
    terminal_ = Terminal{};
    terminal_.standardOutputIsTerminal = terminal;
    // Progress is collected apart from standardError: the announcement of a chosen port lands
    // here, the reason for a refusal in standardError.
    terminal_.writeProgress = [this](const std::string& line) { progress_ += line; };
    progress_.clear();
    // The lister reads plugged_ when it is called, so a change made before Run takes effect in
    // that run.
    return RunSubcommand(arguments, terminal_, files_, nullptr, &player_,
                         [this] { return plugged_; });
  }

  // Members are built in the order declared, so both folders exist before the two variables below
  // take their paths.
  ScratchFolder core_{"ports-command"};
  // Only the test's core: no IDE's in a home, and no other core named.
  ScratchFolder home_{"ports-command-home"};
  ScopedEnvironment homeVariable_{"HOME", home_.path().c_str()};
  ScopedEnvironment coreVariable_{"KANBELOGEN_ARDUINO_AVR", core_.path().c_str()};
  // Covers the cases a row can meet: two ports whose ids the test's core names, one with ids it
  // does not name and an escape sequence in its description, and one with nothing but a port name.
  std::vector<SerialPortInfo> plugged_{
      Port("/dev/ttyACM0", 0x2341, 0x0043, "85735313233351D0E1C1", "Arduino Uno"),
      Port("/dev/ttyACM1", 0x2341, 0x8036, "", "Arduino Leonardo"),
      Port("/dev/ttyUSB0", 0x1a86, 0x7523, "", "USB2.0-Serial\x1b[31m"), Port("/dev/ttyUSB1")};
  FakeFileSystem files_;
  PortRecordingPlayer player_;
  Terminal terminal_;
  std::string progress_;
};

TEST_F(PortsCommandTest, ListsEachPortWithTheBoardItsUsbIdsNameInThreeForms) {
  ASSERT_EQ(Run({"ports"}), kExitSuccess) << terminal_.standardError;
  EXPECT_EQ(terminal_.standardOutput,
            "/dev/ttyACM0\tarduino:avr:uno\tArduino Uno\t2341:0043\t85735313233351D0E1C1\t"
            "Arduino Uno\n"
            "/dev/ttyACM1\tarduino:avr:leonardo\tArduino Leonardo\t2341:8036\t-\t"
            "Arduino Leonardo\n"
            "/dev/ttyUSB0\t-\t-\t1a86:7523\t-\tUSB2.0-Serial\\x1B[31m\n"
            "/dev/ttyUSB1\t-\t-\t-\t-\t-\n");
  EXPECT_EQ(terminal_.standardError, "");

  ASSERT_EQ(Run({"ports"}, true), kExitSuccess);
  // A column is as wide as its widest cell plus two spaces, with a kana counted as two columns:
  // ポート takes 6 and gets 8 spaces, to match the 12 of /dev/ttyACM0 plus 2.
  EXPECT_EQ(terminal_.standardOutput,
            "ポート        ボード                名前              USB ID     シリアル番号"
            "          説明\n"
            "/dev/ttyACM0  arduino:avr:uno       Arduino Uno       2341:0043  "
            "85735313233351D0E1C1  Arduino Uno\n"
            "/dev/ttyACM1  arduino:avr:leonardo  Arduino Leonardo  2341:8036  -"
            "                     Arduino Leonardo\n"
            "/dev/ttyUSB0  -                     -                 1a86:7523  -"
            "                     USB2.0-Serial\\x1B[31m\n"
            "/dev/ttyUSB1  -                     -                 -          -"
            "                     -\n");

  ASSERT_EQ(Run({"ports", "--json"}), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput,
            "[\n"
            R"(  {"port":"/dev/ttyACM0","board":"arduino:avr:uno","boardName":"Arduino Uno",)"
            R"("vid":"0x2341","pid":"0x0043","serialNumber":"85735313233351D0E1C1",)"
            R"("manufacturer":"","description":"Arduino Uno"},)"
            "\n"
            R"(  {"port":"/dev/ttyACM1","board":"arduino:avr:leonardo",)"
            R"("boardName":"Arduino Leonardo","vid":"0x2341","pid":"0x8036","serialNumber":"",)"
            R"("manufacturer":"","description":"Arduino Leonardo"},)"
            "\n"
            R"(  {"port":"/dev/ttyUSB0","board":null,"boardName":null,"vid":"0x1a86",)"
            R"("pid":"0x7523","serialNumber":"","manufacturer":"",)"
            R"("description":"USB2.0-Serial\u001b[31m"},)"
            "\n"
            R"(  {"port":"/dev/ttyUSB1","board":null,"boardName":null,"vid":null,"pid":null,)"
            R"("serialNumber":"","manufacturer":"","description":""})"
            "\n]\n");

  // With nothing plugged in the command still succeeds, and a script reading the JSON still gets
  // an array.
  plugged_.clear();
  ASSERT_EQ(Run({"ports"}), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput, "");
  ASSERT_EQ(Run({"ports", "--json"}), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput, "[\n]\n");
}

// upload and play without --port take the one board plugged in that fits, and say which; with
// none or several they list the ports and exit 2.
TEST_F(PortsCommandTest, UploadAndPlayWithoutAPortTakeTheOneBoardThatFits) {
  // The Uno is taken; the motion is not there, which stops the upload after the choice.
  EXPECT_EQ(Run({"upload", "--board", "uno", "--baud", "9600", "/robot/none.msf"}), kExitFailure);
  // The Leonardo is plugged in too, but --board uno leaves a single match. The announcement is the
  // whole progress text, as the missing motion ends the command next.
  EXPECT_EQ(progress_,
            "つながったボード Arduino Uno (arduino:avr:uno) のポート /dev/ttyACM0 を使い"
            "ます。\n");
  // play takes any board it knows, when only one is plugged in.
  plugged_.erase(plugged_.begin() + 1);
  // With the Leonardo gone, the Uno is the only known board. The failure exit comes from the
  // player, and the recorded port shows that it was reached.
  EXPECT_EQ(Run({"play", "--baud", "9600", "/robot/wave.msf"}), kExitFailure);
  EXPECT_EQ(player_.ports, std::vector<std::string>{"/dev/ttyACM0"});
  // Only the start is compared, since play's own progress lines follow the announcement.
  EXPECT_TRUE(
      progress_.starts_with("つながったボード Arduino Uno (arduino:avr:uno) のポート "
                            "/dev/ttyACM0 を使います。\n"))
      << progress_;

  // The aligned list of the three ports left after the erase. The last case can append a row for
  // /dev/ttyACM7 to it because none of that row's cells widens a column.
  const std::string list =
      "ポート        ボード           名前         USB ID     シリアル番号          説明\n"
      "/dev/ttyACM0  arduino:avr:uno  Arduino Uno  2341:0043  85735313233351D0E1C1  Arduino "
      "Uno\n"
      "/dev/ttyUSB0  -                -            1a86:7523  -                     "
      "USB2.0-Serial\\x1B[31m\n"
      "/dev/ttyUSB1  -                -            -          -                     -\n";
  struct Case {
    std::vector<std::string> arguments;
    std::vector<SerialPortInfo> plugged;
    std::string standardError;
  };
  const std::vector<SerialPortInfo> one = plugged_;
  // Adds a second Uno, without a serial number: two matches are refused just as none is.
  std::vector<SerialPortInfo> two = one;
  two.push_back(Port("/dev/ttyACM7", 0x2341, 0x0043));
  const Case cases[] = {
      // A Nano shows no ids its core names: nothing fits.
      {{"upload", "--board", "nano", "--baud", "9600", "/robot/wave.msf"},
       one,
       "kanbelogen: Arduino Nano のつながったポートが見つかりません。--port PORT で指定して"
       "ください。\n" +
           list},
      {{"upload", "--board", "uno", "--baud", "9600", "/robot/wave.msf"},
       {},
       "kanbelogen: Arduino Uno のつながったポートが見つかりません。--port PORT で指定して"
       "ください。\nシリアルポートはありません。\n"},
      {{"play", "--baud", "9600", "/robot/wave.msf"},
       {one[1], one[2]},
       "kanbelogen: ボードのつながったポートが見つかりません。--port PORT で指定して"
       "ください。\n"
       "ポート        ボード  名前  USB ID     シリアル番号  説明\n"
       "/dev/ttyUSB0  -       -     1a86:7523  -             USB2.0-Serial\\x1B[31m\n"
       "/dev/ttyUSB1  -       -     -          -             -\n"},
      {{"upload", "--board", "uno", "--baud", "9600", "/robot/wave.msf"},
       two,
       "kanbelogen: Arduino Uno のつながったポートが 2 個あります。--port PORT で選んで"
       "ください。\n" +
           list +
           "/dev/ttyACM7  arduino:avr:uno  Arduino Uno  2341:0043  -"
           "                     -\n"},
  };
  for (const Case& c : cases) {
    plugged_ = c.plugged;
    // player_ outlives each Run, so its record is emptied first; otherwise the port from the play
    // above would still be there and fail the last check.
    player_.ports.clear();
    EXPECT_EQ(Run(c.arguments), kExitUsage) << c.arguments[0];
    EXPECT_EQ(terminal_.standardError, c.standardError);
    EXPECT_TRUE(player_.ports.empty());
  }
}

}  // namespace
}  // namespace kanbelogen
