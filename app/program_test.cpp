// Runs the built kanbelogen program as a user runs it on a terminal, with no display at all, and
// checks what it prints, where, and how it exits.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Test support beside this file; no library of app/ carries it.
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/robot_folder_reading.h"
#include "cli/version_text.h"
#include "cli/wave_robot_for_test.h"
#include "conversion/conversion.h"
#include "conversion/motion_preview.h"
#include "program_files_for_test.h"
#include "robot/file_system.h"
#include "robot/motion_loading.h"
#include "robot/output_file.h"
#include "sketch/sketch_writer.h"
#include "sketch/table_size.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// What one run left behind. The texts are copies of the scratch files, so they outlast the next
// Run, which overwrites those files.
struct Outcome {
  int status = -1;
  std::string standardOutput;
  std::string standardError;
};

// Gives each test a scratch folder of its own, which holds the files that Run connects to the
// program's standard streams and whatever else the test writes, and which goes with the test.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kanbelogen-program-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable string, and pattern
    // holds the real folder's name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override { fs::remove_all(scratch_); }

  /// Runs the program with arguments and standard input, without any display: were it to open
  /// the window system, the xcb platform would find no X server and abort.
  /// Shell redirections after the usual ones replace them: "> /dev/full", ">&-", "<&-". Runs in
  /// workingFolder when one is given.
  Outcome Run(const std::vector<std::string>& arguments, const std::string& input = "",
              const std::string& redirections = "", const fs::path& workingFolder = {}) {
    // Standard input comes from a file even when input is empty, so the program neither waits for
    // typing nor sees a terminal. The file's path is known to the tests, and one of them names it
    // as a chart's target.
    WriteAll(scratch_ / "stdin", input);
    std::string command;
    // The cd happens in the command's own shell, so the test process keeps its working folder.
    // With && the program does not run at all when the folder cannot be entered.
    if (!workingFolder.empty()) command = "cd " + ShellQuoted(workingFolder.string()) + " && ";
    command += "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ";
    command += ShellQuoted(KANBELOGEN_PROGRAM);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " < " + ShellQuoted((scratch_ / "stdin").string());
    command += " > " + ShellQuoted((scratch_ / "stdout").string());
    command += " 2> " + ShellQuoted((scratch_ / "stderr").string());
    // The shell applies redirections from left to right, so one given here takes over from the
    // usual one. That one has by then created or emptied its scratch file, which is why a stream
    // sent elsewhere reads back as an empty text.
    command += " " + redirections;
    const int raw = std::system(command.c_str());
    Outcome outcome;
    // A shell that did not exit by itself gives -1, which no exit status can equal.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.standardOutput = ReadAll(scratch_ / "stdout");
    outcome.standardError = ReadAll(scratch_ / "stderr");
    return outcome;
  }

  /// The example folder's motion files, in the order the window lists them.
  static FolderIntake Examples() {
    // Reads the folder in this process with the core's own functions, which gives the tests a
    // calibration to compute their expectations from. When reading fails, the test is marked as
    // failed and the caller gets an empty intake, so its loops over the motions do nothing.
    Terminal terminal;
    auto folder = ReadRobotFolder(KANBELOGEN_EXAMPLES, terminal, RealFileSystem());
    EXPECT_TRUE(folder) << terminal.standardError;
    return folder ? std::move(*folder) : FolderIntake{};
  }

  fs::path scratch_;
};

// A second script with S, W, D and E lines, and with one more line after the E.
const std::string kWaveTwo =
    ";wave\r\nS20\r\n0+10,1-20\r\nW500\r\n0-15,2+40\r\nD0=1\r\nS1\r\n1-28\r\nE\r\n0+0\r\n";

// The program reads its calibration from the text of WaveIni(), while the expectation uses
// WaveRobot(). The two must describe the same robot, or the comparison fails for a reason that has
// nothing to do with the program.
TEST_F(ProgramTest, ConvertPrintsTheWindowsResultByteForByte) {
  fs::create_directory(scratch_ / "robot");
  WriteAll(scratch_ / "robot" / "robot.ini", WaveIni());
  WriteAll(scratch_ / "robot" / "wave.msf", kWave);
  WriteAll(scratch_ / "robot" / "wave2.msf", kWaveTwo);
  const std::pair<std::string, std::string> motions[] = {{"wave.msf", kWave},
                                                         {"wave2.msf", kWaveTwo}};
  for (const auto& [name, script] : motions) {
    const std::string path = (scratch_ / "robot" / name).string();
    for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
      SCOPED_TRACE(name + " mode " + std::to_string(static_cast<int>(mode)));
      std::vector<std::string> arguments{"convert", path};
      // Puts the option between the subcommand and the path, giving convert --wireless PATH.
      if (mode == ConversionMode::kWireless) arguments.insert(arguments.begin() + 1, "--wireless");
      const Outcome outcome = Run(arguments);
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.standardError, "");
      // The expected text is made in this process from the script in memory, so the comparison
      // also covers how the program reads the motion file and the INI file beside it.
      EXPECT_EQ(outcome.standardOutput, WriteResultText(ConvertMotion(script, WaveRobot()), mode));
    }
  }
}

TEST_F(ProgramTest, ConvertOfEveryExampleMatchesTheCore) {
  const FolderIntake examples = Examples();
  // Without this an empty or unreadable example folder would let the loop below pass with nothing
  // compared.
  ASSERT_GE(examples.motions.size(), 2u);
  for (const MotionEntry& motion : examples.motions) {
    const std::string& path = motion.path;
    const std::string script = ReadMotionFile(RealFileSystem(), path).text;
    // An unreadable file would also give an empty script, and comparing the results of two empty
    // scripts would prove nothing.
    ASSERT_FALSE(script.empty()) << path;
    for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
      SCOPED_TRACE(path + " mode " + std::to_string(static_cast<int>(mode)));
      const Outcome outcome = Run(mode == ConversionMode::kWireless
                                      ? std::vector<std::string>{"convert", "--wireless", path}
                                      : std::vector<std::string>{"convert", path});
      const ConversionResult expected = ConvertMotion(script, examples.calibration);
      // Stops at an example that the core itself refuses, since the checks below expect a
      // successful run.
      ASSERT_FALSE(expected.failure) << expected.failure->message;
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.standardError, "");
      EXPECT_EQ(outcome.standardOutput, WriteResultText(expected, mode));
    }
  }
}

TEST_F(ProgramTest, FailuresGoToStandardErrorWithTheirExitStatus) {
  fs::create_directory(scratch_ / "robot");
  WriteAll(scratch_ / "robot" / "robot.ini", WaveIni());
  WriteAll(scratch_ / "robot" / "bad.msf", ";Bad\r\nS10\r\n0+20,5\r\n");
  // This folder has a motion but no INI file, so a conversion that looks for the robot beside the
  // motion must fail here.
  fs::create_directory(scratch_ / "loose");
  WriteAll(scratch_ / "loose" / "wave.msf", kWave);
  const std::string bad = (scratch_ / "robot" / "bad.msf").string();
  const std::string loose = (scratch_ / "loose" / "wave.msf").string();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string standardError;  ///< whole text, or its first line for usage errors
  };
  // Status 1 stands for work that failed and status 2 for a command line that was not understood.
  // Adding x to loose names a file that does not exist, and passing loose to --robot gives a file
  // where a folder is needed.
  const Case cases[] = {
      {{"convert", "--wireless", bad}, 1, bad + ": 不適切な文字列を検出2行目 \n0+20,5\n"},
      {{"convert", loose},
       1,
       loose + ": 有効なiniファイルが見つかりませんでした。\n"
               "カンベロ用のiniファイルが格納されているフォルダを指定してください。\n"},
      {{"convert", "--no-robot", loose + "x"},
       1,
       loose + "x: 下記のエラーが発生しました。\nファイルが見つかりません。\n"},
      {{"convert", "--robot", loose, loose},
       1,
       loose + ": 有効なフォルダを指定してください。\n" + loose +
           ": 原因: フォルダではなくファイルです。ロボットのフォルダを指定してください。\n"},
      {{"convert"}, 2, "kanbelogen: 変換するファイル (または -) を一つ指定してください\n"},
      {{"convert", "--sketch", loose},
       2,
       "kanbelogen: --sketch には --baud N (通信速度) も指定してください\n"},
      {{"check", "--board", "due", "x"},
       2,
       "kanbelogen: --board には boards.txt のボードの ID を指定してください (kanbelogen boards "
       "で一覧): due\n"},
      {{"timing", bad}, 1, bad + ": 不適切な文字列を検出2行目 \n0+20,5\n"},
      {{"bogus"}, 2, "kanbelogen: 不明なサブコマンドです: bogus\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.standardOutput, "");
    // A usage error goes on with the usage text after its first line, so only the beginning is
    // compared and the usage is looked for separately. The other failures must match to the last
    // byte, which also shows that no usage text follows them.
    if (c.status == 2) {
      EXPECT_EQ(outcome.standardError.substr(0, c.standardError.size()), c.standardError);
      EXPECT_NE(outcome.standardError.find("使い方: kanbelogen"), std::string::npos);
    } else {
      EXPECT_EQ(outcome.standardError, c.standardError);
    }
  }
}

TEST_F(ProgramTest, BoardsComeFromTheInstalledCoreAndItsAbsenceIsSaid) {
  const Outcome boards = Run({"boards"});
  EXPECT_EQ(boards.status, 0) << boards.standardError;
  // Not on a terminal: tab-separated, without a header, sorted by name.
  const std::vector<std::string> lines = {
      "arduino:avr:leonardo\tatmega32u4\t16 MHz\t28672 B\t2560 B\tSerial,Serial1\t"
      "Arduino Leonardo\t\n",
      "arduino:avr:nano\tatmega328p\t16 MHz\t30720 B\t2048 B\tSerial\tArduino Nano\t"
      "cpu=atmega328,atmega328old,atmega168\n",
      "arduino:avr:uno\tatmega328p\t16 MHz\t32256 B\t2048 B\tSerial\tArduino UNO\t\n"};
  // Each search starts where the previous match ended. The three lines must therefore come in this
  // order, while lines of other boards may stand between them.
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = boards.standardOutput.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << boards.standardOutput;
    at = found + line.size();
  }
  // The output opens with a board's own line, which rules out a header.
  EXPECT_TRUE(boards.standardOutput.starts_with("arduino:avr:")) << boards.standardOutput;

  const std::string none = (scratch_ / "no-core").string();
  // The variable is set in the test's own process, and the shell that std::system starts passes it
  // on to the program. It points to a folder that was not created.
  setenv("KANBELOGEN_ARDUINO_AVR", none.c_str(), 1);
  const std::string missing = "kanbelogen: Arduino AVR コアが見つかりません（" + none +
                              "）。Debian のパッケージ arduino-core-avr を入れてください"
                              "（sudo apt-get install arduino-core-avr）。\n";
  // Each of these commands needs the boards in its own way, yet all must give the same message and
  // print nothing on standard output.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"boards"},
        {"check", KANBELOGEN_EXAMPLES},
        {"convert", "--board", "uno", std::string(KANBELOGEN_EXAMPLES) + "/walk.msf"},
        {"upload", "--board", "uno", "--port", "/dev/null", "--baud", "9600",
         std::string(KANBELOGEN_EXAMPLES) + "/walk.msf"}}) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 1) << arguments.front();
    EXPECT_EQ(outcome.standardOutput, "") << arguments.front();
    EXPECT_EQ(outcome.standardError, missing) << arguments.front();
  }
  // What needs no board still works.
  EXPECT_EQ(Run({"convert", std::string(KANBELOGEN_EXAMPLES) + "/walk.msf"}).status, 0);
  // The environment is shared by all tests in this process, so the variable must be gone before
  // the next one runs. Only EXPECT checks stand between setting and removing it; an ASSERT there
  // could return early and leave it set.
  unsetenv("KANBELOGEN_ARDUINO_AVR");
}

TEST_F(ProgramTest, StandardInputIsTakenWholeAndFilesAreCutAt256Lines) {
  std::string typed;
  std::string script;
  // Makes 300 lines, more than the 256 that are read from a file; for i = 257 the line is 17+57.
  // The typed text ends its lines with \n and the expected script with \r\n, so the test also
  // shows that both line ends convert alike.
  for (int i = 0; i < 300; ++i) {
    const std::string line = std::to_string(i % 20) + "+" + std::to_string(i % 100);
    typed += line + "\n";
    script += line + "\r\n";
  }
  Outcome outcome = Run({"convert", "--no-robot", "-"}, typed);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standardError, "");
  EXPECT_EQ(outcome.standardOutput,
            WriteResultText(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWired));

  const std::string file = (scratch_ / "long.msf").string();
  WriteAll(file, typed);
  outcome = Run({"convert", "--no-robot", file});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standardError,
            file + ": 256行を超える部分は読み込まれず、最初の256行だけを変換しました。\n");
  std::string first256;
  // Cuts the script after its 256th line end. The + 2 takes in the \r\n itself, and as the script
  // has 300 lines, the search finds one each time.
  for (std::size_t at = 0, line = 0; line < 256; ++line) {
    const std::size_t end = script.find("\r\n", at) + 2;
    first256 += script.substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(outcome.standardOutput,
            WriteResultText(ConvertMotion(first256, RobotCalibration{}), ConversionMode::kWired));
  // Makes sure that the cut changes the result; if both texts were equal, the check above could
  // not tell a cut file from a whole one.
  EXPECT_NE(outcome.standardOutput,
            WriteResultText(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWired));
}

TEST_F(ProgramTest, CheckDescribesEveryExampleMotion) {
  const FolderIntake examples = Examples();
  const Outcome outcome = Run({"check", KANBELOGEN_EXAMPLES});
  EXPECT_EQ(outcome.status, 0) << outcome.standardError;
  std::istringstream lines(outcome.standardOutput);
  std::string line;
  std::size_t k = 0;
  std::size_t libraryBytes = 0;
  // The order of the two conditions matters: once the motions run out, no further line is read, so
  // the library's line is still there for the check after the loop.
  for (; k < examples.motions.size() && std::getline(lines, line); ++k) {
    const std::string script = ReadMotionFile(RealFileSystem(), examples.motions[k].path).text;
    const ConversionResult result = ConvertMotion(script, examples.calibration);
    // Adds up the wired table of each motion, the sum that the library's line must show.
    libraryBytes += TableBytes(result, ConversionMode::kWired);
    // rfind with position 0 matches at the very beginning only, so this compares the start of the
    // line and leaves the rest of it open.
    EXPECT_EQ(line.rfind(examples.motions[k].name + ": ポーズ " +
                             std::to_string(result.servoFrames.size()) + "、デジタル " +
                             std::to_string(result.digitalFrames.size()) + "、",
                         0),
              0u)
        << line;
    // No board was named on the command line, and the line is then measured against the uno.
    EXPECT_NE(line.find("(uno のRAM 2048 B)"), std::string::npos) << line;
  }
  // A smaller k means that the output ended before each motion had its line.
  EXPECT_EQ(k, examples.motions.size());
  // Last, the library of every example.
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("ライブラリ (" + std::to_string(k) + " モーション): データ 有線 " +
                           std::to_string(libraryBytes) + " B / ",
                       0),
            0u)
      << line;
  // The library's line must be the last one.
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(ProgramTest, TimingListsEveryPlayedLineOfAnExample) {
  const FolderIntake examples = Examples();
  for (const MotionEntry& motion : examples.motions) {
    const std::string& path = motion.path;
    SCOPED_TRACE(path);
    const Outcome outcome = Run({"timing", path});
    EXPECT_EQ(outcome.status, 0) << outcome.standardError;
    const std::string script = ReadMotionFile(RealFileSystem(), path).text;
    const MotionPreview preview = BuildMotionPreview(ConvertMotion(script, examples.calibration));
    std::vector<std::string> rows;
    std::istringstream lines(outcome.standardOutput);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // One row per step, plus a heading before them and the total after them; this is why step i is
    // found in rows[i + 1].
    ASSERT_EQ(rows.size(), preview.steps.size() + 2);
    for (std::size_t i = 0; i < preview.steps.size(); ++i) {
      const PreviewStep& step = preview.steps[i];
      const std::string& row = rows[i + 1];
      // stoi reads the number at the start of the row and stops at the first character that is not
      // a digit, so the row has to begin with the line's index.
      EXPECT_EQ(std::stoi(row), step.lineIndex) << row;
      // The last column is the time at which the step ends: a start of 400 and a duration of 100
      // must give 500. The space in front keeps a 1500 from passing as 500.
      EXPECT_TRUE(row.ends_with(" " + std::to_string(step.startMs + step.durationMs))) << row;
    }
    EXPECT_EQ(rows.back().rfind("合計 " + std::to_string(preview.totalMs) + " ms (", 0), 0u);
  }
}

// What the system said goes on a line of its own, after the window's message.
TEST_F(ProgramTest, AFolderOrAnOverLongPathAsFileNamesItsRealCause) {
  const std::string folder = scratch_.string();
  // With its ending the name is 304 bytes long, more than the 255 that common Linux file systems
  // allow for one name, so the system refuses it as too long rather than as missing.
  const std::string longPath = folder + "/" + std::string(300, 'n') + ".msf";
  const std::string notFound = ": 下記のエラーが発生しました。\nファイルが見つかりません。\n";
  const std::pair<std::string, std::string> cases[] = {
      {folder, folder + notFound + folder +
                   ": 原因: フォルダです。モーションファイル（.msf）を指定してください。\n"},
      {longPath, longPath + notFound + longPath + ": 原因: パスが長すぎます。\n"},
  };
  for (const auto& [path, standardError] : cases) {
    const Outcome outcome = Run({"convert", "--no-robot", path});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.standardError, standardError);
  }
}

// A result of hundreds of kilobytes goes out as it is made: whole, or with the reason it could
// not be written, and nothing at all when a line stops the conversion.
TEST_F(ProgramTest, ALongResultComesOutWholeOrTellsWhyNot) {
  std::string script = ";long\r\n";
  for (int line = 0; line < 3000; ++line) {
    if (line % 10 == 9) {
      script += "D2=1\r\n";
    } else if (line % 10 == 4) {
      script += "S5,W" + std::to_string(line % 40) + "\r\n";
    } else {
      script += "1+" + std::to_string(line % 70) + ",4-" + std::to_string(line % 20) + "\r\n";
    }
  }
  for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::vector<std::string> arguments{"convert", "--no-robot", "-"};
    if (mode == ConversionMode::kWireless) arguments.insert(arguments.begin() + 1, "--wireless");
    const std::string expected = WriteResultText(ConvertMotion(script, {}), mode);
    // Keeps the premise of the test true: a short result could go out in a single write and would
    // say little about one written in parts.
    ASSERT_GT(expected.size(), 200'000u);
    const Outcome outcome = Run(arguments, script);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardError, "");
    // Compared as a plain truth value, so that a mismatch does not print two texts of more than
    // 200,000 bytes each.
    EXPECT_TRUE(outcome.standardOutput == expected);

    const std::string cannotWrite = "kanbelogen: 標準出力に書き込めませんでした。";
    // /dev/full can be opened, but each write to it fails as if the disk were full. The failure
    // thus shows only when the program writes.
    const Outcome full = Run(arguments, script, "> /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.standardError, cannotWrite + "ディスクの空き容量が不足しています。\n");
    // Here the program starts without any descriptor 1, and the message must give that cause
    // instead of a full disk.
    const Outcome closed = Run(arguments, script, ">&-");
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.standardError, cannotWrite + "閉じています。\n");

    // The refused line comes last, after 3001 others, so an empty standard output shows that
    // nothing was sent before the whole script had been checked.
    const Outcome stopped = Run(arguments, script + "20+5");
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.standardOutput, "");
    EXPECT_TRUE(stopped.standardError.starts_with("標準入力: 不適切な文字列を検出"))
        << stopped.standardError;
  }
}

// A full disk, a closed stream or a folder as a standard stream: the program says so where it
// still can, and never reports success.
TEST_F(ProgramTest, StandardStreamsThatFailGiveExitStatusOne) {
  fs::create_directory(scratch_ / "robot");
  WriteAll(scratch_ / "robot" / "robot.ini", WaveIni());
  WriteAll(scratch_ / "robot" / "wave.msf", kWave);
  const std::string wave = (scratch_ / "robot" / "wave.msf").string();
  const std::string robot = (scratch_ / "robot").string();
  const std::string longer = (scratch_ / "long.msf").string();
  // One real line and 1495 empty ones: 1500 line ends, the first five replaced by 0+10 and its own
  // line end. That is well over 256 lines, so converting the file puts a note on standard error.
  WriteAll(longer, std::string(300 * 5, '\n').replace(0, 5, "0+10\n"));
  // With working streams the same command succeeds, so the status 1 expected further down can only
  // come from the standard error that fails.
  ASSERT_EQ(Run({"convert", "--no-robot", longer}).status, 0);
  // A core of the test's own, which check names before it writes.
  const fs::path core = scratch_ / "core";
  fs::create_directory(core);
  WriteAll(core / "boards.txt", "uno.name=Uno\nuno.build.mcu=atmega328p\n");
  WriteAll(core / "platform.txt", "");
  const std::string cannotWrite = "kanbelogen: 標準出力に書き込めませんでした。";
  struct Case {
    std::vector<std::string> arguments;
    std::string redirections;
    std::string input;
    std::string standardError;
  };
  // The robot folder as standard input is opened by the shell without complaint and fails only
  // when the program reads it. The input of 8 MiB and one byte is the smallest that must be
  // refused.
  const Case cases[] = {
      {{"convert", wave},
       "> /dev/full",
       "",
       cannotWrite + "ディスクの空き容量が不足しています。\n"},
      {{"convert", wave}, ">&-", "", cannotWrite + "閉じています。\n"},
      {{"--help"}, "> /dev/full", "", cannotWrite + "ディスクの空き容量が不足しています。\n"},
      {{"--version"}, ">&-", "", cannotWrite + "閉じています。\n"},
      {{"check", "--core", core.string(), robot},
       "> /dev/full",
       "",
       "コア: " + core.string() + "\n" + cannotWrite + "ディスクの空き容量が不足しています。\n"},
      {{"timing", wave}, ">&-", "", cannotWrite + "閉じています。\n"},
      {{"convert", "--robot", robot, "-"},
       "<&-",
       "",
       "標準入力: 読み込めませんでした。閉じています。\n"},
      {{"convert", "--robot", robot, "-"},
       "< " + ShellQuoted(robot),
       "",
       "標準入力: 読み込めませんでした。フォルダです。\n"},
      {{"convert", "--robot", robot, "-"},
       "",
       std::string(8 * 1024 * 1024 + 1, '\n'),
       "標準入力: 大きすぎるため読み込めません（8 MiB まで）。\n"},
      // Nothing can tell of a standard error that fails; the status still does.
      {{"convert", wave}, "> /dev/full 2> /dev/full", "", ""},
      {{"convert", "--no-robot", longer},
       "2> /dev/full",
       "",
       ""},  // its note on the lines cut is lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + " " + c.redirections);
    const Outcome outcome = Run(c.arguments, c.input, c.redirections);
    EXPECT_EQ(outcome.status, 1);
    // Where the case sends standard error to /dev/full, the scratch file stays empty, and the exit
    // status is all that can be checked.
    EXPECT_EQ(outcome.standardError, c.standardError);
  }
  // Exactly 8 MiB is still read.
  const Outcome full = Run({"convert", "--robot", robot, "-"},
                           kWave + std::string(8 * 1024 * 1024 - kWave.size(), '\n'));
  // The script is padded with line ends to exactly 8 * 1024 * 1024 = 8,388,608 bytes, one fewer
  // than the input refused above, which pins the limit from both sides.
  EXPECT_EQ(full.status, 0) << full.standardError;
}

TEST_F(ProgramTest, HelpAndVersionNeedNoDisplay) {
  Outcome outcome = Run({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standardOutput, VersionText());
  // The version is joined to the text around it at compile time, so KANBELOGEN_VERSION has to be a
  // string literal.
  EXPECT_TRUE(outcome.standardOutput.starts_with("kanbelogen " KANBELOGEN_VERSION "\n"));
  EXPECT_EQ(Run({"-V"}).standardOutput, outcome.standardOutput);
  struct Case {
    std::vector<std::string> arguments;
    Subcommand topic;
  };
  // The topic is the subcommand whose usage must appear, or kNone for the general one. Asking
  // through convert --help and through help convert must give the same text.
  const Case cases[] = {{{"--help"}, Subcommand::kNone},
                        {{"convert", "--help"}, Subcommand::kConvert},
                        {{"check", "--help"}, Subcommand::kCheck},
                        {{"timing", "-h"}, Subcommand::kTiming},
                        {{"help", "convert"}, Subcommand::kConvert}};
  for (const Case& c : cases) {
    outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardOutput, UsageText(c.topic));
    EXPECT_EQ(outcome.standardError, "");
  }
}

#if KANBELOGEN_WITH_WINDOW_PROGRAM
// The charts drawn by the window program: an SVG that an outside XML parser reads whatever the
// title holds, and no chart over the command's own input, its INI file or a device.
TEST_F(ProgramTest, ChartsAreWellFormedAndNeverTakeThePlaceOfAnInput) {
  fs::create_directory(scratch_ / "robot");
  WriteAll(scratch_ / "robot" / "robot.ini", WaveIni());
  // Replaces the first line of kWave, the title, with one that holds markup, the end mark of a
  // CDATA section, quotes, and control characters that XML 1.0 does not allow. The rest of the
  // motion stays as it was, so it still converts.
  const std::string hostile = ";<script>alert(1)</script> & ]]> \x01\x1B]0;x\x07 \"'\r\n" +
                              kWave.substr(kWave.find("\r\n") + 2);
  const fs::path motion = scratch_ / "robot" / "hostile.msf";
  WriteAll(motion, hostile);
  // A second name for the same file: comparing paths would take it for another one, so the program
  // has to recognize the file itself.
  fs::create_hard_link(motion, scratch_ / "robot" / "same.msf");
  const std::string svg = (scratch_ / "chart.svg").string();

  Outcome outcome = Run({"timing", "--svg", svg, motion.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.standardError;
  const std::string written = ReadAll(svg);
  // The title may appear only in escaped form, and its control characters not at all.
  EXPECT_EQ(written.find("<script"), std::string::npos);
  EXPECT_EQ(written.find('\x01'), std::string::npos);
  EXPECT_EQ(std::system(("xmllint --noout " + ShellQuoted(svg) + " 2>&1").c_str()), 0)
      << "xmllint (libxml2-utils) must find the SVG well-formed";

  const std::string input(kOutputIsInputMessage);
  // Each target is paired with the reason for refusing it: the motion under both its names and the
  // INI file are inputs, /dev/full is not a regular file, and the last is a folder.
  const std::pair<std::string, std::string> refused[] = {
      {motion.string(), input},
      {(scratch_ / "robot" / "same.msf").string(), input},
      {(scratch_ / "robot" / "robot.ini").string(), input},
      {"/dev/full", std::string(kOutputIsNoFileMessage)},
      {(scratch_ / "robot").string(), std::string(kOutputIsFolderMessage)},
  };
  for (const auto& [target, message] : refused) {
    SCOPED_TRACE(target);
    outcome = Run({"timing", "--svg", target, motion.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.standardError, target + ": " + message + "\n");
    EXPECT_EQ(outcome.standardOutput, "");
  }
  // A message alone would not show that the files survived, so their bytes are compared after all
  // the refused runs. The device is checked too, since putting a finished chart in its place would
  // leave a regular file there.
  EXPECT_EQ(ReadAll(motion), hostile);
  EXPECT_EQ(ReadAll(scratch_ / "robot" / "robot.ini"), WaveIni());
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // Standard input's file counts as an input too.
  outcome = Run({"timing", "--robot", (scratch_ / "robot").string(), "--png",
                 (scratch_ / "stdin").string(), "-"},
                hostile);
  // Run stores hostile in the scratch file stdin and connects it to the program. The command line
  // names the input only as -, so the program must find out which file is behind its standard
  // input.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.standardError, (scratch_ / "stdin").string() + ": " + input + "\n");
}

// Without arguments the program starts the window program, whose toolkit then finds no display:
// its complaint shows that the window program, and only it, loaded Qt.
TEST_F(ProgramTest, WithoutArgumentsItStartsTheWindowProgram) {
  const Outcome outcome = Run({});
  // Only success is ruled out, because the status depends on how the toolkit gives up; the text on
  // standard error tells which program ran.
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.standardError.find("could not connect to display"), std::string::npos)
      << outcome.standardError;
  EXPECT_EQ(outcome.standardOutput, "");
}

// A folder or a motion file opens the window with it; a folder named like a subcommand is reached
// as ./convert, while convert itself stays the subcommand.
TEST_F(ProgramTest, AFolderOrMotionFileStartsTheWindowProgram) {
  fs::create_directory(scratch_ / "convert");
  WriteAll(scratch_ / "convert" / "robot.ini", WaveIni());
  WriteAll(scratch_ / "convert" / "wave.msf", kWave);
  // A name of Shift-JIS bytes, as a Japanese archive holds it, is a file like any other.
  const std::string shiftJisName = "convert/\x82\xA8\x82\xB6\x82\xAC.msf";
  WriteAll(scratch_ / shiftJisName, kWave);
  // The relative names hold because Run is given scratch_ as its working folder. In the pair, the
  // word convert comes second, where it is no subcommand.
  const std::vector<std::string> windowArguments[] = {
      {KANBELOGEN_EXAMPLES}, {std::string(KANBELOGEN_EXAMPLES) + "/walk.msf"},
      {"./convert"},         {"convert/wave.msf", "convert"},
      {shiftJisName},
  };
  for (const std::vector<std::string>& arguments : windowArguments) {
    SCOPED_TRACE(arguments.front());
    const Outcome outcome = Run(arguments, "", "", scratch_);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.standardError.find("could not connect to display"), std::string::npos)
        << outcome.standardError;
  }
  // The folder named convert exists in the working folder, and still the bare word is taken as the
  // subcommand, which then lacks its file.
  const Outcome subcommand = Run({"convert"}, "", "", scratch_);
  EXPECT_EQ(subcommand.status, kExitUsage);
  EXPECT_EQ(subcommand.standardError.find("could not connect to display"), std::string::npos);
  EXPECT_TRUE(subcommand.standardError.starts_with("kanbelogen: ")) << subcommand.standardError;
  const Outcome converted = Run({"convert", "convert/wave.msf"}, "", "", scratch_);
  EXPECT_EQ(converted.status, 0);
  // The subcommand also works on a file inside the folder that shares its name.
  EXPECT_EQ(converted.standardOutput,
            WriteResultText(ConvertMotion(kWave, WaveRobot()), ConversionMode::kWired));
}
#else
TEST_F(ProgramTest, WithoutTheWindowNoArgumentsIsAUsageError) {
  const Outcome outcome = Run({});
  EXPECT_EQ(outcome.status, kExitUsage);
  // Only the first line is compared, as in the other usage errors; without a line end, substr
  // would take the whole text.
  EXPECT_EQ(outcome.standardError.substr(0, outcome.standardError.find('\n')),
            "kanbelogen: サブコマンドを指定してください");
}
#endif

}  // namespace
}  // namespace kanbelogen
