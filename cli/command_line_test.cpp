#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/recording_player_for_test.h"
#include "cli/wave_robot_for_test.h"
#include "conversion/chart_export.h"
#include "conversion/conversion.h"
#include "conversion/motion_player.h"
#include "conversion/motion_preview.h"
#include "robot/fake_file_system.h"
#include "robot/output_file.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen {
namespace {

std::string NumberedPoses(int count, std::string_view end) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::to_string(i % 20) + "+" + std::to_string(i % 90) + std::string(end);
  }
  return text;
}

/// Records the charts asked for and draws each as a text that names it; fails when told to.
class RecordingChartExport final : public ChartExport {
 public:
  // The call is recorded before the failure is considered, so a chart that fails still appears in
  // calls. The returned text holds the title alone; the format and total time have to be checked
  // through calls.
  ChartPicture DrawChart(const MotionPreview& preview, const std::string& title,
                         ChartFormat format) override {
    calls.push_back({preview.totalMs, title, format});
    if (failure) return Failure<ChartProblem>{ChartProblem::kNotDrawn, *failure};
    return "chart of " + title;
  }
  struct Call {
    int64_t totalMs;
    std::string title;
    ChartFormat format;
  };
  std::vector<Call> calls;
  // While set, every DrawChart fails with this message; while empty, drawing succeeds.
  std::optional<std::string> failure;
};

// Gives each test its own file system and no chart export or player, so charts and plays are
// refused as usage errors until a test sets the pointers. Two folders matter throughout: /robot
// has a robot.ini beside its motions, while /loose has a motion without one.
class CommandLineTest : public testing::Test {
 protected:
  CommandLineTest() {
    files_.AddFile("/robot/robot.ini", WaveIni());
    files_.AddFile("/robot/wave.msf", kWave);
    files_.AddFile("/robot/bad.msf", ";Bad\r\nS10\r\n0+20,5\r\n");
    files_.AddFolder("/loose");
    // The same motion as /robot/wave.msf, so a conversion of it with --robot /robot must give the
    // same text as the original.
    files_.AddFile("/loose/wave.msf", kWave);
  }

  // Runs one command from a clean state and returns its exit status. The input text is offered to
  // every command, but matters only to one that reads standard input; inputFile says which file
  // that input comes from, for the tests that guard against overwriting it.
  int Run(std::vector<std::string> arguments, std::string input = "",
          std::optional<FileIdentity> inputFile = std::nullopt) {
    progress_.clear();
    // A new Terminal drops the texts of the run before. Its writeOutput stays empty, so pieces
    // passed to Output collect in standardOutput, where the tests can compare them whole.
    terminal_ = Terminal{};
    terminal_.standardInputFile = inputFile;
    // The input is captured by value because terminal_ keeps this function after Run has returned.
    terminal_.readStandardInput = [input] { return StandardInput{input, false, std::nullopt}; };
    // Progress is kept apart from standardError, so a test can compare the final messages without
    // the progress lines among them.
    terminal_.writeProgress = [this](const std::string& line) { progress_.push_back(line); };
    terminal_.standardErrorIsTerminal = terminalStandardError_;
    return RunSubcommand(arguments, terminal_, files_, chartExport_, player_);
  }

  // Callers pass Run(...) as the first argument, so the command has finished and terminal_ holds
  // its texts before this body compares them. Besides the status and the message it requires
  // standard output to be empty, which is why failures of check that still print lines are tested
  // without it.
  void ExpectFailure(int status, int expectedStatus, const std::string& standardError) {
    EXPECT_EQ(status, expectedStatus);
    EXPECT_EQ(terminal_.standardOutput, "");
    EXPECT_EQ(terminal_.standardError, standardError);
  }

  FakeFileSystem files_;
  Terminal terminal_;
  // Null means a build without charts: timing with --svg or --png is then a usage error, while
  // plain timing still works.
  ChartExport* chartExport_ = nullptr;
  MotionPlayer* player_ = nullptr;
  std::vector<std::string> progress_;
  // Copied into the terminal by Run, so it has to be set before the command is run.
  bool terminalStandardError_ = false;
};

// Each case names a different source for the calibration: the motion's own folder, none, or the
// folder given with --robot. The expected text is made by converting the same motion with that
// calibration directly.
TEST_F(CommandLineTest, ConvertPrintsTheWindowsResultForTheMotionsOwnFolder) {
  struct Case {
    std::vector<std::string> arguments;
    RobotCalibration calibration;
    ConversionMode mode;
  };
  const Case cases[] = {
      {{"convert", "/robot/wave.msf"}, WaveRobot(), ConversionMode::kWired},
      {{"convert", "--wireless", "/robot/wave.msf"}, WaveRobot(), ConversionMode::kWireless},
      {{"convert", "--no-robot", "/robot/wave.msf"}, RobotCalibration{}, ConversionMode::kWired},
      {{"convert", "--robot", "/robot", "/loose/wave.msf"}, WaveRobot(), ConversionMode::kWired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(Run(c.arguments), kExitSuccess);
    EXPECT_EQ(terminal_.standardOutput,
              WriteResultText(ConvertMotion(kWave, c.calibration), c.mode));
    EXPECT_EQ(terminal_.standardError, "");
  }
  // The calibration matters: inverted channel 1 differs from the unfilled one.
  EXPECT_NE(WriteResultText(ConvertMotion(kWave, WaveRobot()), ConversionMode::kWired),
            WriteResultText(ConvertMotion(kWave, RobotCalibration{}), ConversionMode::kWired));
}

// Covers bad motion text, a missing or invalid robot.ini, a missing folder or file, a folder given
// as a motion, and a read error. All of them exit with 1 and leave standard output empty, so a
// redirected result holds no partial sketch.
TEST_F(CommandLineTest, FailuresShowTheWindowsMessagesAndPrintNothing) {
  files_.AddFile("/badhome/robot.ini", "[HomePosition]\r\nM0=abc\r\n");
  files_.AddFile("/badhome/wave.msf", kWave);
  files_.AddFile("/broken/wave.msf", kWave);
  files_.FailReading("/broken/wave.msf", 10, DeviceIoError());
  // With a valid robot.ini in place, the read error of the motion is the one problem left to
  // report.
  files_.AddFile("/broken/robot.ini", WaveIni());
  struct Case {
    std::vector<std::string> arguments;
    std::string standardError;
  };
  const Case cases[] = {
      {{"convert", "/robot/bad.msf"}, "/robot/bad.msf: 不適切な文字列を検出2行目 \n0+20,5\n"},
      {{"convert", "--wireless", "/robot/bad.msf"},
       "/robot/bad.msf: 不適切な文字列を検出2行目 \n0+20,5\n"},
      {{"convert", "/loose/wave.msf"},
       "/loose/wave.msf: 有効なiniファイルが見つかりませんでした。\n"
       "カンベロ用のiniファイルが格納されているフォルダを指定してください。\n"},
      {{"convert", "/badhome/wave.msf"},
       "/badhome/wave.msf: iniファイル内の値が不正でした。\n"
       "「ホーム」データが不正もしくは見つかりませんでした。\n"},
      {{"convert", "--robot", "/nowhere", "/loose/wave.msf"},
       "/nowhere: 有効なフォルダを指定してください。\n/nowhere: 原因: "
       "フォルダが見つかりません。\n"},
      {{"convert", "--no-robot", "/robot/missing.msf"},
       "/robot/missing.msf: 下記のエラーが発生しました。\nファイルが見つかりません。\n"},
      {{"convert", "/robot"},
       "/robot: 下記のエラーが発生しました。\nファイルが見つかりません。\n"
       "/robot: 原因: フォルダです。モーションファイル（.msf）を指定してください。\n"},
      {{"convert", "/loose/missing.msf"},
       "/loose/missing.msf: 下記のエラーが発生しました。\nファイルが見つかりません。\n"},
      {{"convert", "/broken/wave.msf"},
       "/broken/wave.msf: 下記のエラーが発生しました。\nデバイス I/O エラーです。\n"},
      {{"convert", "--no-robot", "-"}, "標準入力: 不適切な文字列を検出0行目 \n0+1,x\n"},
      {{"timing", "/robot/bad.msf"}, "/robot/bad.msf: 不適切な文字列を検出2行目 \n0+20,5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    ExpectFailure(Run(c.arguments, "0+1,x\r\n"), kExitFailure, c.standardError);
  }
}

// A usage error exits with 2 rather than 1 and prints its message, a blank line and the usage of
// the subcommand concerned, or the general usage when none was recognised.
TEST_F(CommandLineTest, UsageErrorsExitTwoWithTheUsage) {
  ExpectFailure(Run({"convert", "--sketch", "/robot/wave.msf"}), kExitUsage,
                "kanbelogen: --sketch には --baud N (通信速度) も指定してください\n\n" +
                    UsageText(Subcommand::kConvert));
  // An empty folder is a mistake in the arguments, not a robot folder that fails to load.
  ExpectFailure(
      Run({"convert", "--robot=", "/robot/wave.msf"}), kExitUsage,
      "kanbelogen: オプション --robot には値が必要です\n\n" + UsageText(Subcommand::kConvert));
  ExpectFailure(
      Run({"frobnicate"}), kExitUsage,
      "kanbelogen: 不明なサブコマンドです: frobnicate\n\n" + UsageText(Subcommand::kNone));
  // Without a chart export, a chart cannot be drawn.
  ExpectFailure(Run({"timing", "--svg", "/tmp/x.svg", "/robot/wave.msf"}), kExitUsage,
                "kanbelogen: このプログラムはグラフを書き出せません (--svg, --png)\n\n" +
                    UsageText(Subcommand::kTiming));
  // Nor can a folder or a motion file be opened in a window, by path or by a name that is one.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"/robot"}, {"/robot/wave.msf"}, {"./convert"}}) {
    // These are refused before the arguments are parsed. "./convert" shows that a path is taken as
    // a path even when its last part is a subcommand's name.
    ExpectFailure(
        Run(arguments), kExitUsage,
        "kanbelogen: このプログラムはウィンドウを開けません (フォルダ、モーションファイル)\n\n" +
            UsageText(Subcommand::kNone));
  }
}

TEST_F(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  EXPECT_EQ(Run({"--version"}), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput,
            "kanbelogen " KANBELOGEN_VERSION "\n" KANBELOGEN_COPYRIGHT
            "\nライセンス: " KANBELOGEN_LICENSE "\nホームページ: " KANBELOGEN_HOMEPAGE_URL "\n");
  EXPECT_EQ(Run({"check", "--help"}), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput, UsageText(Subcommand::kCheck));
  EXPECT_EQ(terminal_.standardError, "");
}

// Standard input may end its lines with LF or a lone CR; both must convert as if the text had been
// written with CR LF. The test types 300 LF lines and a final line ended by CR, and expects the
// result of the CR LF script.
TEST_F(CommandLineTest, StandardInputIsTakenWholeWithCrLfLineEnds) {
  const std::string typed = NumberedPoses(300, "\n") + "D0=1\r";
  const std::string script = NumberedPoses(300, "\r\n") + "D0=1\r\n";
  EXPECT_EQ(Run({"convert", "--no-robot", "-"}, typed), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput,
            WriteResultText(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWired));
  // All 300 poses are in the table, so the limit of 256 lines that applies to a motion file does
  // not apply to standard input.
  EXPECT_NE(terminal_.standardOutput.find("byte Datas[300][27]"), std::string::npos);
  EXPECT_EQ(terminal_.standardError, "");
  EXPECT_EQ(Run({"convert", "--robot", "/robot", "--wireless", "-"}, kWave), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput,
            WriteResultText(ConvertMotion(kWave, WaveRobot()), ConversionMode::kWireless));
}

// The limit is tested on both sides: 256 lines load without a message, although the last one ends
// with a line break, and 257 lines lose one. Cutting is a warning on standard error, so the status
// stays 0 and the shortened motion is still printed.
TEST_F(CommandLineTest, AFileLoadsItsFirst256LinesAndSaysWhenLinesWereCut) {
  struct Case {
    int lines;
    bool cut;
  };
  for (const Case c : {Case{255, false}, Case{256, false}, Case{257, true}, Case{300, true}}) {
    SCOPED_TRACE(c.lines);
    files_.AddFile("/robot/long.msf", NumberedPoses(c.lines, "\n"));
    EXPECT_EQ(Run({"convert", "/robot/long.msf"}), kExitSuccess);
    const int loaded = std::min(c.lines, 256);
    EXPECT_EQ(terminal_.standardOutput,
              WriteResultText(ConvertMotion(NumberedPoses(loaded, "\r\n"), WaveRobot()),
                              ConversionMode::kWired));
    EXPECT_EQ(
        terminal_.standardError,
        c.cut
            ? "/robot/long.msf: 256行を超える部分は読み込まれず、最初の256行だけを変換しました。\n"
            : "");
  }
}

TEST_F(CommandLineTest, ConvertForABoardWritesToThePortItChooses) {
  const ConversionResult wave = ConvertMotion(kWave, WaveRobot());
  // Builds the sketch for a given port from the options alone, so a case passes only if the
  // command arrived at that very port from --board and --serial.
  auto expected = [&](std::string port) {
    SketchOptions options;
    options.sketch = true;
    options.baud = 9600;
    options.serialPort = std::move(port);
    return WriteSketchText(wave, ConversionMode::kWired, options);
  };
  const struct {
    std::vector<std::string> arguments;
    std::string port;
  } cases[] = {
      // The Leonardo's Serial is its USB link; a controller on pins 0 and 1 is on Serial1.
      {{"--board", "leonardo"}, "Serial1"},
      {{"--board", "leonardo", "--serial", "Serial"}, "Serial"},
      {{"--board", "mega", "--serial", "Serial2"}, "Serial2"},
      {{"--board", "uno"}, "Serial"},
      {{"--serial", "Serial3"}, "Serial3"},  // without a board, any of the core's ports
      {{}, "Serial"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"convert", "--sketch", "--baud", "9600"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back("/robot/wave.msf");
    SCOPED_TRACE(testing::PrintToString(arguments));
    EXPECT_EQ(Run(arguments), kExitSuccess) << terminal_.standardError;
    EXPECT_EQ(terminal_.standardOutput, expected(c.port));
    // Looks for the port in the printed text itself, so the case does not rest solely on a
    // comparison in which both sides come from the same writer.
    EXPECT_NE(terminal_.standardOutput.find(c.port + ".begin(9600);"), std::string::npos);
  }
  // A port the board lacks, and a board with no port at all, are found after parsing. They exit
  // with 2 like other usage errors, but print one line without the usage text.
  ExpectFailure(Run({"convert", "--board", "uno", "--serial", "Serial1", "/robot/wave.msf"}),
                kExitUsage,
                "kanbelogen: Serial1 は Arduino UNO にありません（使えるポート: Serial）。\n");
  ExpectFailure(Run({"convert", "--board", "gemma", "/robot/wave.msf"}), kExitUsage,
                "kanbelogen: Arduino Gemma にはスケッチが使えるシリアルポートがありません。\n");
  // Without --sketch the port still names the sending statements.
  EXPECT_EQ(Run({"convert", "--board", "leonardo", "/robot/wave.msf"}), kExitSuccess);
  // "Serial.write(" does not occur inside "Serial1.write(", so this search proves that no
  // statement still sends to the default port.
  EXPECT_EQ(terminal_.standardOutput.find("Serial.write("), std::string::npos);
  EXPECT_NE(terminal_.standardOutput.find("Serial1.write(Datas[0],26);"), std::string::npos);
}

// A motion with digital lines but no pose converts as plain tables, yet any option that asks for a
// sketch is refused. The message names all four options, whichever was given; here --flash alone
// triggers it.
TEST_F(CommandLineTest, SketchOptionsNeedAPoseLine) {
  files_.AddFile("/robot/lights.msf", "D0=1\r\nD1=1\r\n");
  EXPECT_EQ(Run({"convert", "--wireless", "/robot/lights.msf"}), kExitSuccess);
  EXPECT_EQ(
      terminal_.standardOutput,
      WriteResultText(ConvertMotion("D0=1\r\nD1=1\r\n", WaveRobot()), ConversionMode::kWireless));
  ExpectFailure(Run({"convert", "--flash", "/robot/lights.msf"}), kExitFailure,
                "/robot/lights.msf: ポーズ行がないため、--sketch, --prefix, --flash, --serial "
                "のスケッチは作れません。\n");
}

// One bad motion neither stops the others from being listed nor hides them: it gets its own line
// on standard output, its reason on standard error, and makes the status 1. Lines follow the file
// names, so bad comes before long and wave.
TEST_F(CommandLineTest, CheckListsEveryMotionAndFailsWhenOneFails) {
  files_.AddFile("/robot/long.msf", NumberedPoses(100, "\r\n") + "W2000\r\n");
  EXPECT_EQ(Run({"check", "/robot"}), kExitFailure);
  const ConversionResult wave = ConvertMotion(kWave, WaveRobot());
  const int64_t waveMs = BuildMotionPreview(wave).totalMs;
  EXPECT_EQ(waveMs, 525 + 500 + 968 + 1 + 1);
  const std::string longMotion = NumberedPoses(100, "\r\n") + "W2000\r\n";
  const int64_t longMs = BuildMotionPreview(ConvertMotion(longMotion, WaveRobot())).totalMs;
  char longSeconds[32];
  // The milliseconds are padded to three digits, so 2005 ms reads 2.005 and not 2.5.
  std::snprintf(longSeconds, sizeof longSeconds, "%lld.%03lld",
                static_cast<long long>(longMs / 1000), static_cast<long long>(longMs % 1000));
  EXPECT_GT(longMs, 2000);
  // The 100 poses take 100 x 27 = 2700 bytes wired, and the wireless tables 84 bytes more, 2784;
  // both exceed the 2048 bytes of the uno. In wave the two poses take 54 of the 72 bytes and the
  // digital lines the rest. The bad motion leaves no total for the library line.
  EXPECT_EQ(terminal_.standardOutput,
            "bad.msf: 変換できません\n"
            "long.msf: ポーズ 100、デジタル 0、再生時間 " +
                std::string(longSeconds) +
                " 秒、データ 有線 2700 B / 無線 2784 B (uno のRAM 2048 B) ※ RAMに収まりません\n"
                "wave.msf: ポーズ 2、デジタル 2、再生時間 1.995 秒、データ 有線 72 B / 無線 156 B "
                "(uno のRAM 2048 B)\n"
                "ライブラリ (3 モーション): 変換できないかポーズ行のないモーションがあるため、"
                "まとめられません\n");
  EXPECT_EQ(terminal_.standardError, "bad.msf: 不適切な文字列を検出2行目 \n0+20,5\n");
}

// The motion is sized to fall between the limits: 74 x 27 = 1998 bytes wired fit the 2048 of the
// uno, while 1998 + 84 = 2082 wireless do not. The board may be written in another case or as a
// full name with a cpu option; the line shows the short form.
TEST_F(CommandLineTest, CheckMeasuresAgainstTheBoardsMemory) {
  files_.AddFile("/big/robot.ini", WaveIni());
  files_.AddFile("/big/long.msf", NumberedPoses(74, "\r\n"));  // 1998 B wired, 2082 B wireless
  struct Case {
    std::vector<std::string> arguments;
    std::string memory;
    int status;  ///< 1 when the motion does not fit
  };
  // The boards as the installed core's boards.txt declares them.
  const Case cases[] = {
      {{"check", "/big"}, "(uno のRAM 2048 B) ※ 無線モードではRAMに収まりません", kExitFailure},
      {{"check", "--board", "leonardo", "/big"}, "(leonardo のRAM 2560 B)", kExitSuccess},
      {{"check", "--board", "nano", "--flash", "/big"},
       "(nano のフラッシュ 30720 B)",
       kExitSuccess},
      {{"check", "--board", "Mega", "/big"}, "(mega のRAM 8192 B)", kExitSuccess},
      {{"check", "--board", "nano:cpu=atmega168", "/big"},
       "(nano:cpu=atmega168 のRAM 1024 B) ※ RAMに収まりません",
       kExitFailure},
      {{"check", "--board", "arduino:avr:mega:cpu=atmega1280", "--flash", "/big"},
       "(mega:cpu=atmega1280 のフラッシュ 126976 B)",
       kExitSuccess},
      {{"check", "--board", "micro", "/big"}, "(micro のRAM 2560 B)", kExitSuccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(Run(c.arguments), c.status);
    EXPECT_NE(terminal_.standardOutput.find("データ 有線 1998 B / 無線 2082 B " + c.memory + "\n"),
              std::string::npos)
        << terminal_.standardOutput;
  }
  // An unknown board is a usage error and exits with 2, while a folder without robot.ini is a
  // failed intake and exits with 1. Neither prints a motion line.
  ExpectFailure(Run({"check", "--board", "due", "/big"}), kExitUsage,
                "kanbelogen: --board には boards.txt のボードの ID を指定してください "
                "(kanbelogen boards で一覧): due\n\n" +
                    UsageText(Subcommand::kCheck));
  ExpectFailure(Run({"check", "/loose"}), kExitFailure,
                "/loose: 有効なiniファイルが見つかりませんでした。\n"
                "カンベロ用のiniファイルが格納されているフォルダを指定してください。\n");
}

// A home position with a fraction makes a table value that is no whole byte. Only a motion that
// moves the channel concerned is marked, but one mark is enough to make check fail.
TEST_F(CommandLineTest, CheckFlagsValuesThatDoNotFitAByte) {
  std::string ini = WaveIni();
  // Needs WaveIni to hold "M0=90"; were it gone, find would give npos and replace would throw, so
  // the test cannot pass with an unchanged INI file.
  ini.replace(ini.find("M0=90"), 5, "M0=80.5");
  files_.AddFile("/half/robot.ini", ini);
  // This motion moves channel 0, whose home is now 80.5, so its line carries the mark; b.msf moves
  // channel 1 and stays unmarked. The library line adds both, 2 x 27 = 54 and 2 x 111 = 222 bytes,
  // without repeating the mark.
  files_.AddFile("/half/a.msf", "0+20\r\n");
  files_.AddFile("/half/b.msf", "1+20\r\n");
  EXPECT_EQ(Run({"check", "/half"}), kExitFailure);
  EXPECT_EQ(terminal_.standardOutput,
            "a.msf: ポーズ 1、デジタル 0、再生時間 0.131 秒、データ 有線 27 B / 無線 111 B "
            "(uno のRAM 2048 B) ※ 0〜255 に収まらない値があります\n"
            "b.msf: ポーズ 1、デジタル 0、再生時間 0.131 秒、データ 有線 27 B / 無線 111 B "
            "(uno のRAM 2048 B)\n"
            "ライブラリ (2 モーション): データ 有線 54 B / 無線 222 B (uno のRAM 2048 B)\n");
}

// The last line sums the tables of every motion, as one library sketch of the folder holds them;
// when they do not fit, it names the largest motions, and the exit status stays the motions'.
TEST_F(CommandLineTest, CheckSumsTheTablesOfTheLibraryOfEveryMotion) {
  // The five motions hold 92 poses: 92 x 27 = 2484 bytes wired, and 5 x 84 = 420 more wireless,
  // 2904. The largest alone needs 1164 bytes, so each motion fits the uno by itself and the status
  // stays 0.
  files_.AddFile("/shows/robot.ini", WaveIni());
  files_.AddFile("/shows/a.msf", NumberedPoses(30, "\r\n"));  // 810 B wired, 894 B wireless
  files_.AddFile("/shows/b.msf", NumberedPoses(40, "\r\n"));  // 1080 B, 1164 B
  files_.AddFile("/shows/c.msf", NumberedPoses(5, "\r\n"));   // 135 B, 219 B
  files_.AddFile("/shows/d.msf", NumberedPoses(2, "\r\n"));   // 54 B, 138 B
  files_.AddFile("/shows/e.msf", NumberedPoses(15, "\r\n"));  // 405 B, 489 B
  const auto libraryLine = [&] {
    const std::string& out = terminal_.standardOutput;
    // The search starts before the final LF, so it finds the one that ends the line before; what
    // follows it is the last line.
    return out.substr(out.rfind('\n', out.size() - 2) + 1);
  };
  EXPECT_EQ(Run({"check", "/shows"}), kExitSuccess);
  // Neither mode fits 2048 bytes, so the motions are ranked by their wired sizes.
  EXPECT_EQ(libraryLine(),
            "ライブラリ (5 モーション): データ 有線 2484 B / 無線 2904 B (uno のRAM 2048 B) ※ RAM"
            "に収まりません（大きいモーション: b.msf 1080 B、a.msf 810 B、e.msf 405 B）\n");
  EXPECT_EQ(Run({"check", "--board", "leonardo", "/shows"}), kExitSuccess);
  // In 2560 bytes the wired 2484 fit and the wireless 2904 do not, so the message speaks of
  // wireless mode alone and gives wireless sizes.
  EXPECT_EQ(libraryLine(),
            "ライブラリ (5 モーション): データ 有線 2484 B / 無線 2904 B (leonardo のRAM 2560 B) ※ "
            "無線モードではRAMに収まりません（大きいモーション: b.msf 1164 B、a.msf 894 B、e.msf "
            "489 B）\n");
  EXPECT_EQ(Run({"check", "--flash", "/shows"}), kExitSuccess);
  EXPECT_EQ(libraryLine(),
            "ライブラリ (5 モーション): データ 有線 2484 B / 無線 2904 B (uno のフラッシュ 32256 "
            "B)\n");
}

// The window's message stays as it is; a line of its own names what lay behind it.
TEST_F(CommandLineTest, FailuresNameTheirRealCauseOnALineOfTheirOwn) {
  files_.AddFolder("/locked");
  files_.FailListing("/locked", PermissionDeniedError());
  files_.AddFile("/utf16/wave.msf", kWave);
  // A UTF-16 little-endian byte order mark, followed by each ASCII character of the INI file with
  // a zero byte after it. The file exists and is valid in that encoding, but the home values
  // cannot be found in it.
  std::string utf16 = "\xFF\xFE";
  for (const char c : WaveIni()) utf16 += std::string{c, '\0'};
  files_.AddFile("/utf16/robot.ini", utf16);
  files_.AddFile("/big/wave.msf", kWave);
  // The INI file starts with valid values and is padded with 2 MiB of semicolons, so its size is
  // the one reason it is refused.
  files_.AddFile("/big/robot.ini", WaveIni() + std::string(2 * 1024 * 1024, ';'));
  ExpectFailure(Run({"check", "/locked"}), kExitFailure,
                "/locked: 有効なフォルダを指定してください。\n"
                "/locked: 原因: フォルダを一覧できません: アクセスが拒否されました。\n");
  ExpectFailure(Run({"convert", "/utf16/wave.msf"}), kExitFailure,
                "/utf16/wave.msf: iniファイル内の値が不正でした。\n"
                "「ホーム」データが不正もしくは見つかりませんでした。\n"
                "/utf16/wave.msf: 原因: robot.ini は UTF-16 で書かれているため値を読めません。"
                "Shift-JIS か UTF-8 で保存してください。\n");
  // The motion itself is good, so the message names the folder given with --robot.
  ExpectFailure(Run({"timing", "--robot", "/big", "/robot/wave.msf"}), kExitFailure,
                "/big: iniファイル内の値が不正でした。\n"
                "「ホーム」データが不正もしくは見つかりませんでした。\n"
                "/big: 原因: robot.ini を読み込めません: ファイルが大きすぎます。\n");
}

// A folder of thousands of motion files is checked by several threads; the lines and the
// messages still come in the folder's order, one for each file.
TEST_F(CommandLineTest, CheckKeepsTheFolderOrderForThousandsOfFiles) {
  // Every file prints a line that depends on its name, and those with file % 97 == 5 fail (5, 102,
  // up to 2915, 31 in all), so a line or message out of place shows up in the comparison.
  constexpr int kFiles = 3000;
  files_.AddFile("/many/robot.ini", WaveIni());
  files_.AddFile("/single/robot.ini", WaveIni());
  files_.AddFile("/single/wave.msf", kWave);
  ASSERT_EQ(Run({"check", "/single"}), kExitSuccess);
  const std::string& single = terminal_.standardOutput;
  // Cuts the 8 characters of "wave.msf" from the front and keeps the rest through the LF, so the
  // same text can follow any other name. It is a copy, because the next Run replaces the output
  // that single refers to.
  const std::string waveLine =
      single.substr(std::string("wave.msf").size(), single.find('\n') + 1 - 8);
  std::string expectedOutput;
  std::string expectedErrors;
  // Added backwards, as the fake lists in the order of adding and the intake sorts by name.
  for (int file = kFiles - 1; file >= 0; --file) {
    char name[16];
    // The number is padded to four digits so that sorting by name gives the same order as counting
    // up.
    std::snprintf(name, sizeof name, "m%04d.msf", file);
    files_.AddFile("/many/" + std::string(name), file % 97 == 5 ? "0+20,5\r\n" : kWave);
  }
  for (int file = 0; file < kFiles; ++file) {
    char name[16];
    std::snprintf(name, sizeof name, "m%04d.msf", file);
    if (file % 97 == 5) {
      expectedOutput += std::string(name) + ": 変換できません\n";
      expectedErrors += std::string(name) + ": 不適切な文字列を検出0行目 \n0+20,5\n";
    } else {
      expectedOutput += name + waveLine;
    }
  }
  expectedOutput +=
      "ライブラリ (3000 モーション): 変換できないかポーズ行のないモーションがあるため、"
      "まとめられません\n";
  EXPECT_EQ(Run({"check", "/many"}), kExitFailure);
  EXPECT_EQ(terminal_.standardOutput, expectedOutput);
  EXPECT_EQ(terminal_.standardError, expectedErrors);
}

/// The lines of text, each with its LF.
std::vector<std::string> LinesOf(const std::string& text) {
  // The text must end with LF, as the output of check does: without a last LF, find gives npos,
  // end becomes 0 and the loop would start again from the beginning.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at) + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// A negative wait plays as about 49.7 days on the board: check says so with a mark.
TEST_F(CommandLineTest, CheckMarksNegativeWaits) {
  // The three motions cover the most negative 16-bit value, the nearest negative value and 0,
  // which is no mark. Arduino's delay takes an unsigned 32-bit number, so -1 becomes 4294967295
  // ms, about 49.7 days.
  files_.AddFile("/waits/robot.ini", WaveIni());
  files_.AddFile("/waits/a.msf", "0+20\r\nS-32768,W-32768\r\n");
  files_.AddFile("/waits/b.msf", "0+20\r\nW-1\r\n");
  files_.AddFile("/waits/c.msf", "0+20\r\nW0\r\n");
  // Like every ※, a negative wait makes check fail, so that scripts can rely on it.
  EXPECT_EQ(Run({"check", "/waits"}), kExitFailure);
  const std::string mark = " ※ 負の待ち時間があります（Arduino では約49.7日待ちます）\n";
  const std::vector<std::string> lines = LinesOf(terminal_.standardOutput);
  // Three motions and the library line. The assertion stops the test here, since the checks below
  // index into the lines.
  ASSERT_EQ(lines.size(), 4u) << terminal_.standardOutput;
  EXPECT_TRUE(lines[0].starts_with("a.msf: ") && lines[0].ends_with(mark)) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("b.msf: ") && lines[1].ends_with(mark)) << lines[1];
  EXPECT_EQ(lines[2].find("※"), std::string::npos) << lines[2];
}

// A field that sets its channel to 0 is no failure: check names each one below its motion's line,
// with its line index and its text, and still passes.
TEST_F(CommandLineTest, CheckListsTheFieldsThatSetTheirChannelToZero) {
  files_.AddFile("/zero/robot.ini", WaveIni());
  files_.AddFile("/zero/a.msf", ";a\r\n0+20,5+1x\r\nS10\r\n5+12x,6-,7+x\x1b\r\nE\r\n5+x\r\n");
  files_.AddFile("/zero/b.msf", "0+20,5+12\r\n");
  EXPECT_EQ(Run({"check", "/zero"}), kExitSuccess) << terminal_.standardError;
  const std::vector<std::string> lines = LinesOf(terminal_.standardOutput);
  // One line for a, its four fields, one line for b, whose "5+12" is a proper number, and the
  // library line.
  ASSERT_EQ(lines.size(), 7u) << terminal_.standardOutput;
  EXPECT_TRUE(lines[0].starts_with("a.msf: ポーズ 2、")) << lines[0];
  EXPECT_EQ(lines[1], "  1行目 5+1x: + の後ろが数値ではないため、チャンネル 5 は 0 になります\n");
  EXPECT_EQ(lines[2], "  3行目 5+12x: + の後ろが数値ではないため、チャンネル 5 は 0 になります\n");
  EXPECT_EQ(lines[3], "  3行目 6-: - の後ろが数値ではないため、チャンネル 6 は 0 になります\n");
  EXPECT_EQ(lines[4],
            "  3行目 7+x\\x1B: + の後ろが数値ではないため、チャンネル 7 は 0 になります\n");
  EXPECT_TRUE(lines[5].starts_with("b.msf: ポーズ 1、")) << lines[5];
  EXPECT_TRUE(lines[6].starts_with("ライブラリ (2 モーション): データ ")) << lines[6];
  EXPECT_EQ(terminal_.standardError, "");
}

// Whatever a file's name holds, check writes one line for it, and no control reaches the
// terminal.
TEST_F(CommandLineTest, CheckWritesOneLinePerFileWhateverItsName) {
  files_.AddFile("/names/robot.ini", WaveIni());
  files_.AddFile("/names/\x1B]0;pwned\x07\x1B[2J.msf", "0+20\r\n");
  files_.AddFile("/names/two\nlines.msf", "0+20\r\n");
  // The name is split into two literals because f is a hexadecimal digit: written together, \xAE
  // would swallow it. The motion is bad as well, so the name also passes through an error message.
  files_.AddFile(
      "/names/rtl\xE2\x80\xAE"
      "fsm.msf",
      "0+20\r\nS10\r\n0+20,5\r\n");
  // The escape byte sorts before the letters, so that file's line comes first and its name runs up
  // to the first colon.
  EXPECT_EQ(Run({"check", "/names"}), kExitFailure);
  EXPECT_EQ(terminal_.standardOutput.substr(0, terminal_.standardOutput.find(':')),
            "\\x1B]0;pwned\\x07\\x1B[2J.msf");
  // One line each, and the library's.
  EXPECT_EQ(std::count(terminal_.standardOutput.begin(), terminal_.standardOutput.end(), '\n'), 4);
  EXPECT_NE(terminal_.standardOutput.find("\ntwo\\x0Alines.msf: ポーズ 1、"), std::string::npos)
      << terminal_.standardOutput;
  EXPECT_NE(terminal_.standardOutput.find("\nrtl\\u202Efsm.msf: 変換できません\n"),
            std::string::npos)
      << terminal_.standardOutput;
  EXPECT_EQ(terminal_.standardError, "rtl\\u202Efsm.msf: 不適切な文字列を検出2行目 \n0+20,5\n");
  for (const std::string* text : {&terminal_.standardOutput, &terminal_.standardError}) {
    EXPECT_EQ(text->find('\x1B'), std::string::npos);
    EXPECT_EQ(text->find('\x07'), std::string::npos);
    EXPECT_EQ(text->find("\xE2\x80\xAE"), std::string::npos);
  }
}

// --output-dir writes the sketch convert would print where the Arduino IDE opens it,
// DIR/NAME/NAME.ino, and replaces one that is there only with --force.
TEST_F(CommandLineTest, OutputDirWritesTheSketchAsNameSlashNameDotInoAndKeepsOneThatIsThere) {
  ASSERT_EQ(Run({"convert", "--sketch", "--baud", "9600", "/robot/wave.msf"}), kExitSuccess);
  // Copied, since the next Run clears the output; both texts serve below as the expected file
  // contents.
  const std::string wired = terminal_.standardOutput;
  ASSERT_EQ(Run({"convert", "--sketch", "--baud", "9600", "--wireless", "/robot/wave.msf"}),
            kExitSuccess);
  const std::string wireless = terminal_.standardOutput;

  EXPECT_EQ(
      Run({"convert", "--sketch", "--baud", "9600", "--output-dir", "/out/", "/robot/wave.msf"}),
      kExitSuccess);
  // With --output-dir the sketch goes to the file alone, and standard error says where. The
  // trailing slash of /out/ is not doubled in the path, and the folders, which the test did not
  // add, are made on the way.
  EXPECT_EQ(terminal_.standardOutput, "");
  EXPECT_EQ(terminal_.standardError, "スケッチを保存しました: /out/wave/wave.ino\n");
  EXPECT_EQ(files_.FileContent("/out/wave/wave.ino"), wired);

  // The refused run asks for the wireless sketch, so the unchanged wired content afterwards proves
  // that nothing was written; the same command with --force then replaces it.
  ExpectFailure(Run({"convert", "--sketch", "--baud", "9600", "--wireless", "--output-dir", "/out",
                     "/robot/wave.msf"}),
                kExitFailure,
                "kanbelogen: /out/wave/wave.ino はすでにあります。上書きするには --force を"
                "指定してください。\n");
  EXPECT_EQ(files_.FileContent("/out/wave/wave.ino"), wired);
  EXPECT_EQ(Run({"convert", "--sketch", "--baud", "9600", "--wireless", "--output-dir", "/out",
                 "--force", "/robot/wave.msf"}),
            kExitSuccess);
  EXPECT_EQ(files_.FileContent("/out/wave/wave.ino"), wireless);

  // The name: --name, else the motion's as the window takes it, else motion; the bridge's.
  struct Case {
    std::vector<std::string> arguments;
    std::string path;
  };
  files_.AddFile("/robot/歩く.msf", kWave);
  const Case cases[] = {
      {{"--name", "wave_2", "/robot/wave.msf"}, "/out/wave_2/wave_2.ino"},
      {{"/robot/歩く.msf"}, "/out/motion/motion.ino"},
      {{"--robot", "/robot", "-"}, "/out/motion/motion.ino"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"convert", "--sketch",     "--baud",
                                       "9600",    "--output-dir", "/out"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The last two cases both write motion.ino, and without --force the second would be refused if
    // the first one's file were still there.
    files_.RemoveFile("/out/motion/motion.ino");
    EXPECT_EQ(Run(arguments, kWave), kExitSuccess) << terminal_.standardError;
    EXPECT_EQ(files_.FileContent(c.path), wired) << c.path;
  }
  ASSERT_EQ(Run({"convert", "--bridge", "--board", "uno", "--baud", "115200"}), kExitSuccess);
  const std::string bridge = terminal_.standardOutput;
  EXPECT_EQ(
      Run({"convert", "--bridge", "--board", "uno", "--baud", "115200", "--output-dir", "/out"}),
      kExitSuccess);
  EXPECT_EQ(files_.FileContent("/out/bridge/bridge.ino"), bridge);

  // What is in the way is named, and nothing is written.
  files_.AddFolder("/out/walk/walk.ino");
  files_.AddFile("/robot/walk.msf", kWave);
  ExpectFailure(
      Run({"convert", "--sketch", "--baud", "9600", "--output-dir", "/out", "/robot/walk.msf"}),
      kExitFailure,
      "kanbelogen: /out/walk/walk.ino: " + std::string(kOutputIsFolderMessage) + "\n");
}

// The elapsed column is the running sum of the waits: 525, then + 500 = 1025, + 968 = 1993, and 1
// ms for each digital line up to 1995. Line numbers count from 0 in the motion file, so lines that
// take no time leave gaps.
TEST_F(CommandLineTest, TimingListsEveryPlayedLineAndDrawsCharts) {
  RecordingChartExport charts;
  chartExport_ = &charts;
  files_.AddFolder("/charts");
  EXPECT_EQ(Run({"timing", "--svg", "/robot/a.svg", "--png", "/charts/b.png", "/robot/wave.msf"}),
            kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput,
            "   行  種類      速度  移動量 待ち(ms)  経過(ms)\n"
            "    2  ポーズ       9      70      525       525\n"
            "    3  タイマー                    500      1025\n"
            "    4  ポーズ       9     129      968      1993\n"
            "    5  デジタル                      1      1994\n"
            "    6  デジタル                      1      1995\n"
            "合計 1995 ms (1.995 秒)\n");
  ASSERT_EQ(charts.calls.size(), 2u);
  EXPECT_EQ(charts.calls[0].title, "Wave");
  EXPECT_EQ(charts.calls[0].format, ChartFormat::kSvg);
  EXPECT_EQ(charts.calls[0].totalMs, 1995);
  EXPECT_EQ(charts.calls[1].format, ChartFormat::kPng);
  EXPECT_EQ(files_.FileContent("/robot/a.svg"), "chart of Wave");
  EXPECT_EQ(files_.FileContent("/charts/b.png"), "chart of Wave");

  charts.failure = "図を描けません。";
  // When a chart fails, the timing table is withheld too, as ExpectFailure requires an empty
  // standard output, and no file is left at the chart's path.
  ExpectFailure(Run({"timing", "--png", "/charts/c.png", "/robot/wave.msf"}), kExitFailure,
                "/charts/c.png: 図を描けません。\n");
  EXPECT_EQ(files_.FileContent("/charts/c.png"), std::nullopt);
}

// A chart never takes the place of what the command reads (the motion, its INI file, the file
// standard input reads), nor of a folder or a device.
TEST_F(CommandLineTest, TimingWritesNoChartOverItsInputsOrWhatIsNoFile) {
  RecordingChartExport charts;
  chartExport_ = &charts;
  files_.AddOther("/dev/full");
  files_.AddFile("/robot/typed.msf", kWave);
  const std::string input(kOutputIsInputMessage);
  struct Case {
    std::vector<std::string> arguments;
    std::string standardError;
  };
  const Case cases[] = {
      {{"timing", "--svg", "/robot/wave.msf", "/robot/wave.msf"}, "/robot/wave.msf: " + input},
      {{"timing", "--png", "/robot/robot.ini", "/robot/wave.msf"}, "/robot/robot.ini: " + input},
      {{"timing", "--robot", "/robot", "--svg", "/robot/typed.msf", "-"},
       "/robot/typed.msf: " + input},
      {{"timing", "--svg", "/robot", "/robot/wave.msf"},
       "/robot: " + std::string(kOutputIsFolderMessage)},
      {{"timing", "--svg", "/dev/full", "/robot/wave.msf"},
       "/dev/full: " + std::string(kOutputIsNoFileMessage)},
      {{"timing", "--svg", "/nowhere/x.svg", "/robot/wave.msf"},
       "/nowhere/x.svg: 書き出せませんでした。パスが見つかりません。"},
  };
  // Taken before the first case, so that after each one the INI file can be compared with what it
  // held at the start.
  const std::string ini = *files_.FileContent("/robot/robot.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The same input identity is given to every case, though it decides the outcome only where the
    // motion is read from standard input.
    ExpectFailure(Run(c.arguments, kWave, files_.Status("/robot/typed.msf")->identity),
                  kExitFailure, c.standardError + "\n");
    EXPECT_EQ(files_.FileContent("/robot/wave.msf"), kWave);
    EXPECT_EQ(files_.FileContent("/robot/typed.msf"), kWave);
    EXPECT_EQ(files_.FileContent("/robot/robot.ini"), ini);
    EXPECT_TRUE(files_.IsFolder("/robot"));
  }
}

// The wave motion plays its frames at 0, 1025 (525 + the wait of 500), 1993 and 1994 ms.
TEST_F(CommandLineTest, PlaySendsTheConvertedMotionAndShowsItsProgress) {
  RecordingPlayer player;
  player_ = &player;
  struct Case {
    std::vector<std::string> arguments;
    ConversionMode mode;
    PlayRequest request;
  };
  const Case cases[] = {
      {{"play", "--port", "/dev/ttyUSB0", "--baud", "9600", "/robot/wave.msf"},
       ConversionMode::kWired,
       {"/dev/ttyUSB0", 9600, 0}},
      {{"play", "--wireless", "--port=COM3", "--baud=115200", "--start-delay", "2000",
        "/robot/wave.msf"},
       ConversionMode::kWireless,
       {"COM3", 115200, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The player outlives the loop, so its records are emptied for index 0 to mean the current
    // case.
    player.played.clear();
    player.requests.clear();
    ASSERT_EQ(Run(c.arguments), kExitSuccess) << terminal_.standardError;
    // The playback is built directly from the conversion; the bytes the player received must equal
    // it, whatever the command did in between.
    const PlaybackResult built = BuildMotionPlayback(ConvertMotion(kWave, WaveRobot()), c.mode);
    ASSERT_TRUE(built);
    const MotionPlayback& expected = *built;
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played[0].bytes, expected.bytes);
    EXPECT_EQ(player.played[0].frames.size(), expected.frames.size());
    EXPECT_EQ(player.requests[0].port, c.request.port);
    EXPECT_EQ(player.requests[0].baud, c.request.baud);
    EXPECT_EQ(player.requests[0].startDelayMs, c.request.startDelayMs);
    const std::string frames = std::to_string(expected.frames.size());
    // The first line comes before any frame is sent and one follows each frame, hence frames + 1
    // lines. The last shows 1.994 of 1.995 seconds, since the last frame goes out at 1994 ms and
    // the total includes the 1 ms after it.
    EXPECT_EQ(progress_.front(), "再生中 0/" + frames + " フレーム 0.000 / 1.995 秒\n");
    EXPECT_EQ(progress_.back(), "再生中 " + frames + "/" + frames + " フレーム 1.994 / 1.995 秒\n");
    EXPECT_EQ(progress_.size(), expected.frames.size() + 1);
    EXPECT_EQ(terminal_.standardError, "/robot/wave.msf: " + frames + "/" + frames +
                                           " フレームを " + c.request.port +
                                           " に送りました (1.995 秒)\n");
    EXPECT_EQ(terminal_.standardOutput, "");
  }
  // The last case was wireless, with 8 frames where wired has 4. Two of them are due at 0 ms, so
  // the time first moves on, to 1.025, with the third.
  EXPECT_EQ(progress_[2], "再生中 2/8 フレーム 0.000 / 1.995 秒\n");
  EXPECT_EQ(progress_[3], "再生中 3/8 フレーム 1.025 / 1.995 秒\n");
}

// On a terminal the progress is one line, rewritten in place, and ended when the play ends.
TEST_F(CommandLineTest, PlayRewritesOneProgressLineOnATerminal) {
  RecordingPlayer player;
  player_ = &player;
  terminalStandardError_ = true;
  ASSERT_EQ(Run({"play", "--port", "COM3", "--baud", "9600", "/robot/wave.msf"}), kExitSuccess);
  // Five states, 0/4 to 4/4, and a line break that ends the rewritten line. Each state starts with
  // a carriage return and ends by erasing the rest of the line, so a longer text before it leaves
  // no remains.
  ASSERT_EQ(progress_.size(), 6u);
  EXPECT_EQ(progress_[0], "\r再生中 0/4 フレーム 0.000 / 1.995 秒\x1b[K");
  EXPECT_EQ(progress_[4], "\r再生中 4/4 フレーム 1.994 / 1.995 秒\x1b[K");
  EXPECT_EQ(progress_[5], "\n");
}

TEST_F(CommandLineTest, PlayFailsWhenTheMotionIsNotWhollySent) {
  RecordingPlayer player;
  player_ = &player;
  files_.AddFile("/robot/negative.msf", "0+10\r\nW-5\r\n1+10\r\n");
  const std::vector<std::string> wave = {"play",   "--port", "/dev/ttyACM0",
                                         "--baud", "9600",   "/robot/wave.msf"};
  // The player reports two frames and then says it was stopped. An interrupted play counts as a
  // failure, and its message tells how far it got.
  player.stopAfterFrames = 2;
  player.outcome = PlayOutcome{PlayOutcome::Ending::kStopped, 0, std::nullopt};
  ExpectFailure(Run(wave), kExitFailure,
                "/robot/wave.msf: 再生を止めました (2/4 フレームを送りました)\n");
  player.outcome = PlayOutcome{
      PlayOutcome::Ending::kFailed, 0,
      Failure<PlayProblem>{PlayProblem::kPortLost, "ポート /dev/ttyACM0 との接続が切れました。"}};
  // A lost port is told in the player's own words, without a frame count.
  ExpectFailure(Run(wave), kExitFailure,
                "/robot/wave.msf: ポート /dev/ttyACM0 との接続が切れました。\n");
  EXPECT_EQ(player.played.size(), 2u);
  // Refused and failed conversions never reach the port.
  ExpectFailure(Run({"play", "--port", "p", "--baud", "1", "/robot/negative.msf"}), kExitFailure,
                "/robot/negative.msf: 1行目の待ち時間 -5 ms は負の数のため再生できません (Arduino "
                "では約49.7日の待ちになります)。\n");
  ExpectFailure(Run({"play", "--port", "p", "--baud", "1", "/robot/bad.msf"}), kExitFailure,
                "/robot/bad.msf: 不適切な文字列を検出2行目 \n0+20,5\n");
  // The count is still 2 from the two runs above: the negative wait and the bad line were refused
  // before the player was called.
  EXPECT_EQ(player.played.size(), 2u);
  player_ = nullptr;
  // Without a player even a valid play is a usage error. Only the start of the message is
  // compared, up to the beginning of the usage for play.
  const int status = Run(wave);
  EXPECT_EQ(status, kExitUsage);
  EXPECT_TRUE(terminal_.standardError.starts_with(
      "kanbelogen: このプログラムはシリアルポートで再生できません (play)\n\n使い方: kanbelogen "
      "play"))
      << terminal_.standardError;
}

}  // namespace
}  // namespace kanbelogen
