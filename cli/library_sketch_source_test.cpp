// The library sketch as `convert` writes it: which motions, with which calibration, in which
// order, how it chooses, where its tables go, and what it refuses.
#include "cli/library_sketch_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/wave_robot_for_test.h"
#include "robot/fake_file_system.h"
#include "sketch/library_sketch.h"

namespace kanbelogen {
namespace {

std::string Poses(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::to_string(i % 20) + "+" + std::to_string(i % 90) + "\r\n";
  return text;
}

// The same hand motion is put in two folders with different calibrations, so its converted values
// show which calibration was used.
const std::string kWaveHand = ";手\r\nS20\r\n0+10\r\n0-10\r\n";

// Runs the real command line against a fake disk. /show has the wave robot's INI file and two
// motions, /other has a different calibration and one motion, and /empty has no INI file at all.
class LibrarySketchSourceTest : public testing::Test {
 protected:
  LibrarySketchSourceTest() {
    files_.AddFile("/show/robot.ini", WaveIni());
    files_.AddFile("/show/wave.msf", kWave);
    files_.AddFile("/show/手を振る.msf", kWaveHand);
    files_.AddFile("/other/robot.ini",
                   "[HomePosition]\r\n" + HomesOf("80") + "[Direction]\r\n" + DirectionsOf("+"));
    files_.AddFile("/other/hand.msf", kWaveHand);
    files_.AddFolder("/empty");
  }

  // One "M<channel>=value" line for every channel. Both sections of the INI file have this form,
  // which is why DirectionsOf can reuse it.
  static std::string HomesOf(const std::string& home) {
    std::string lines;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      lines += "M" + std::to_string(channel) + "=" + home + "\r\n";
    }
    return lines;
  }
  static std::string DirectionsOf(const std::string& direction) { return HomesOf(direction); }

  // Starts from a fresh terminal, so the output checked afterwards belongs to the latest run
  // alone. The files stay as the test set them up.
  int Run(std::vector<std::string> arguments) {
    terminal_ = Terminal{};
    return RunSubcommand(arguments, terminal_, files_, nullptr);
  }

  // The call to Run is the first argument, so it has finished and filled terminal_ before this
  // body looks at it. Standard output must be empty: a refused run writes no part of a sketch.
  void ExpectFailure(int status, int expectedStatus, const std::string& standardError) {
    EXPECT_EQ(status, expectedStatus);
    EXPECT_EQ(terminal_.standardOutput, "");
    EXPECT_EQ(terminal_.standardError, standardError);
  }

  // The options a run is expected to arrive at, built by hand and compared through the sketch text
  // they produce.
  static SketchOptions Sketch(uint32_t baud, const std::string& port = "Serial") {
    SketchOptions options;
    options.sketch = true;
    options.baud = baud;
    options.serialPort = port;
    return options;
  }

  FakeFileSystem files_;
  Terminal terminal_;
};

TEST_F(LibrarySketchSourceTest, EveryMotionOfTheFolderOrEveryFileWithItsOwnCalibration) {
  RobotCalibration other;
  other.home.fill("80");
  other.direction.fill("+");
  // A default LibraryChoice stands for a command line that does not say how to choose.
  const LibraryChoice serial;
  struct Case {
    std::vector<std::string> arguments;
    std::vector<LibraryMotion> motions;
    ConversionMode mode;
    LibraryChoice choice;
  };
  LibraryChoice sequence;
  sequence.method = LibraryChoice::Method::kSequence;
  // Expected from "2,hand,2" with hand.msf given first. Numbers on the command line count from 1
  // and indexes here from 0, so 2 becomes 1 and hand becomes 0.
  sequence.sequence = {1, 0, 1};
  // Each row lists the motions in the order they must have in the sketch. The expected text comes
  // from WriteLibrarySketch, so the rows check what is passed to it and not how it writes.
  const Case cases[] = {
      // The folder's motions in list order, Japanese names by number.
      {{"/show"},
       {{"wave.msf", "wave", ConvertMotion(kWave, WaveRobot())},
        {"手を振る.msf", "motion_2", ConvertMotion(kWaveHand, WaveRobot())}},
       ConversionMode::kWired,
       serial},
      // Files in the order given, each with the INI file beside it.
      {{"--wireless", "/other/hand.msf", "/show/wave.msf"},
       {{"hand.msf", "hand", ConvertMotion(kWaveHand, other)},
        {"wave.msf", "wave", ConvertMotion(kWave, WaveRobot())}},
       ConversionMode::kWireless,
       serial},
      {{"--no-robot", "--sequence", "2,hand,2", "/other/hand.msf", "/show/wave.msf"},
       {{"hand.msf", "hand", ConvertMotion(kWaveHand, {})},
        {"wave.msf", "wave", ConvertMotion(kWave, {})}},
       ConversionMode::kWired,
       sequence},
      {{"--robot", "/other", "/show"},
       {{"wave.msf", "wave", ConvertMotion(kWave, other)},
        {"手を振る.msf", "motion_2", ConvertMotion(kWaveHand, other)}},
       ConversionMode::kWired,
       serial},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"convert", "--sketch", "--baud", "9600"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(testing::PrintToString(arguments));
    EXPECT_EQ(Run(arguments), kExitSuccess) << terminal_.standardError;
    EXPECT_EQ(terminal_.standardOutput,
              WriteLibrarySketch(c.motions, c.mode, Sketch(9600), c.choice));
    // Nothing may be noted either: no board is named and the choice leaves out no motion.
    EXPECT_EQ(terminal_.standardError, "");
  }
}

// The serial chooser listens on the board's link to the computer; the frames go where the
// board's controller hangs.
TEST_F(LibrarySketchSourceTest, TheChoosersPortAndTheRobotsFollowTheBoard) {
  const std::vector<LibraryMotion> motions{
      {"wave.msf", "wave", ConvertMotion(kWave, WaveRobot())},
      {"手を振る.msf", "motion_2", ConvertMotion(kWaveHand, WaveRobot())}};
  struct Case {
    std::vector<std::string> arguments;
    std::string robotPort;
    std::string commandPort;
  };
  // The two ports are set independently: --serial moves the robot's and --choose-port the
  // chooser's. On the Leonardo they differ without either option. The last row names no board, so
  // Serial3 is accepted without a check.
  const Case cases[] = {
      {{"--board", "uno"}, "Serial", "Serial"},
      {{"--board", "leonardo"}, "Serial1", "Serial"},
      {{"--board", "mega", "--serial", "Serial1"}, "Serial1", "Serial"},
      {{"--board", "mega", "--serial", "Serial1", "--choose-port", "Serial2"},
       "Serial1",
       "Serial2"},
      {{"--choose", "serial", "--choose-port", "Serial3"}, "Serial", "Serial3"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"convert", "--sketch", "--baud", "57600"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back("/show");
    SCOPED_TRACE(testing::PrintToString(arguments));
    EXPECT_EQ(Run(arguments), kExitSuccess) << terminal_.standardError;
    // Only the command port differs from the default choice, since every row chooses over serial.
    LibraryChoice choice;
    choice.commandPort = c.commandPort;
    EXPECT_EQ(terminal_.standardOutput, WriteLibrarySketch(motions, ConversionMode::kWired,
                                                           Sketch(57600, c.robotPort), choice));
  }
  LibraryChoice pins;
  pins.method = LibraryChoice::Method::kPins;
  // Each pair is a pin and a motion index, in the order typed: "2=motion_2" gives {2, 1} and
  // "13=Wave" gives {13, 0}. The capital W shows that names match whatever their case.
  pins.buttons = {{2, 1}, {13, 0}};
  EXPECT_EQ(Run({"convert", "--sketch", "--baud", "9600", "--board", "uno", "--choose", "pins",
                 "2=motion_2,13=Wave", "/show"}),
            kExitSuccess)
      << terminal_.standardError;
  EXPECT_EQ(terminal_.standardOutput,
            WriteLibrarySketch(motions, ConversionMode::kWired, Sketch(9600), pins));
}

TEST_F(LibrarySketchSourceTest, AMotionThatCannotGoInStopsItNamingTheFileAndTheLine) {
  files_.AddFile("/broken/robot.ini", WaveIni());
  files_.AddFile("/broken/a.msf", kWave);
  files_.AddFile("/broken/b.msf", ";b\r\nS10\r\n0+20,5\r\n");
  files_.AddFile("/lights/robot.ini", WaveIni());
  files_.AddFile("/lights/a.msf", kWave);
  // Converts without an error but yields no pose, which is a refusal of its own.
  files_.AddFile("/lights/b.msf", "D0=1\r\n");
  const std::vector<std::string> sketch{"convert", "--sketch", "--baud", "9600"};
  // Puts the shared options in front of each case's own arguments. It works on a copy, so nothing
  // builds up from call to call.
  const auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = sketch;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments);
  };
  ExpectFailure(run({"/broken"}), kExitFailure,
                "/broken/b.msf: 不適切な文字列を検出2行目 \n0+20,5\n");
  ExpectFailure(run({"/lights"}), kExitFailure,
                "/lights/b.msf: ポーズ行がないため、ライブラリに入れられません。\n");
  ExpectFailure(run({"/empty"}), kExitFailure,
                "/empty: 有効なiniファイルが見つかりませんでした。\n"
                "カンベロ用のiniファイルが格納されているフォルダを指定してください。\n");
  // Unlike /empty, this folder has a valid INI file and lacks only motions, so it gets past the
  // intake and meets the next check.
  files_.AddFile("/noshow/robot.ini", WaveIni());
  ExpectFailure(run({"/noshow"}), kExitFailure, "/noshow: モーションファイルがありません\n");
  // The first file is fine, but one missing file is enough to stop the whole sketch.
  ExpectFailure(run({"/show/wave.msf", "/show/missing.msf"}), kExitFailure,
                "/show/missing.msf: 下記のエラーが発生しました。\nファイルが見つかりません。\n");
  // From here on the motions are good and the choice is at fault, so the status changes to the
  // usage one.
  ExpectFailure(run({"--choose", "pins", "2=wave,3=run", "/show"}), kExitUsage,
                "kanbelogen: --choose pins: run というモーションはありません（番号は 1〜2、名前は "
                "wave, motion_2）。\n");
  // The comma at the end leaves an empty entry, which makes the whole sequence invalid.
  ExpectFailure(run({"--sequence", "wave,", "/show"}), kExitUsage,
                "kanbelogen: --sequence: 順番は bow,walk,walk のように、モーションの番号か名前を"
                "コンマで区切って指定してください: wave,\n");
  ExpectFailure(run({"--board", "uno", "--choose-port", "Serial1", "/show"}), kExitUsage,
                "kanbelogen: --choose-port: Serial1 は Arduino UNO にありません（使えるポート: "
                "Serial）。\n");
  // On the Leonardo the robot's frames go out on Serial1, which uses pins 0 and 1, so pin 1 cannot
  // take a button.
  ExpectFailure(
      run({"--board", "leonardo", "--choose", "pins", "1=wave", "/show"}), kExitUsage,
      "kanbelogen: --choose pins: ピン 1 はロボットにフレームを送るシリアルポートのピンなの"
      "で、ボタンには使えません。\n");
}

TEST_F(LibrarySketchSourceTest, TablesGoToFlashWhenTheRamIsTooSmallAndTheLargestAreNamedWhenAllIs) {
  files_.AddFile("/big/robot.ini", WaveIni());
  for (int n = 0; n < 5; ++n) {
    // The motions have 230, 235, 240, 245 and 250 poses. At 27 bytes a row the tables take 6210,
    // 6345, 6480, 6615 and 6750 bytes.
    files_.AddFile("/big/m" + std::to_string(n) + ".msf", Poses(230 + 5 * n));
  }
  EXPECT_EQ(Run({"convert", "--sketch", "--baud", "9600", "--board", "uno", "/big/m0.msf",
                 "/big/m1.msf"}),
            kExitSuccess);
  // m0 and m1 together need (230 + 235) * 27 = 12555 bytes, far above the 2048 bytes of RAM but
  // well within flash. The run succeeds and only notes the move.
  EXPECT_EQ(terminal_.standardError,
            "kanbelogen: テーブル 12555 B は Arduino UNO の RAM 2048 B に収まらないため、フラッシュ"
            "に置きます。\n");
  // The array's size shows 235 rows of 27 bytes, and PROGMEM shows that the note was followed by a
  // real move to flash.
  EXPECT_NE(terminal_.standardOutput.find("const byte m1_Datas[235][27] PROGMEM = {"),
            std::string::npos);
  // All five need 1200 * 27 = 32400 bytes, 144 more than the flash holds. The message names the
  // three largest, biggest first, as those to cut.
  ExpectFailure(
      Run({"convert", "--sketch", "--baud", "9600", "--board", "uno", "/big"}), kExitFailure,
      "kanbelogen: 5 つのモーションのテーブル 32400 B は Arduino UNO のフラッシュ 32256 B "
      "に収まりません（大きいモーション: m4.msf 6750 B、m3.msf 6615 B、m2.msf 6480 B）。\n");
}

// A value the board cannot hold does not stop the sketch; it is told, naming its line.
TEST_F(LibrarySketchSourceTest, ValuesTheBoardCannotHoldAreToldWithTheirLines) {
  // A home of 80.5 makes "0+20" come to 100.5, a value that no byte can hold.
  files_.AddFile("/half/robot.ini",
                 "[HomePosition]\r\n" + HomesOf("80.5") + "[Direction]\r\n" + DirectionsOf("+"));
  files_.AddFile("/half/a.msf", ";a\r\n0+20\r\nW-5\r\n");
  // Its pose converts, and no warning below names this file.
  files_.AddFile("/half/b.msf", "0+x\r\n");
  // Arduino's delay() takes an unsigned 32-bit count, so -5 becomes 4294967291 ms, about 49.7
  // days.
  const std::string warning =
      "/half/a.msf: 1行目: チャンネル 0 の値 100.5 は 0〜255 に収まりません。\n"
      "/half/a.msf: 2行目: 待ち時間 -5 ms は負の値です（Arduino の delay() "
      "では約49.7日待ちます）。\n";
  // The same warning is expected from a plain conversion, a sketch of one motion and a library, so
  // the three paths must word it alike.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"convert", "/half/a.msf"},
        {"convert", "--sketch", "--baud", "9600", "/half/a.msf"},
        {"convert", "--sketch", "--baud", "9600", "/half/a.msf", "/half/b.msf"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    EXPECT_EQ(Run(arguments), kExitSuccess);
    EXPECT_FALSE(terminal_.standardOutput.empty());
    EXPECT_EQ(terminal_.standardError, warning);
  }
  // And the motions that the choice never plays.
  EXPECT_EQ(Run({"convert", "--sketch", "--baud", "9600", "--sequence", "b,b", "/half"}),
            kExitSuccess);
  // The sequence "b,b" never reaches a.msf. Its values are still checked, and those warnings come
  // before the note that it is not played.
  EXPECT_EQ(terminal_.standardError,
            warning +
                "kanbelogen: a.msf (a) はどのボタンにも順番にも入っていないため、再生されま"
                "せん。\n");
}

}  // namespace
}  // namespace kanbelogen
