// `kanbelogen upload` in this process against a core of the test's own and a stand-in
// toolchain: what counts as a written board, and how the texts of boards.txt and the port reach
// the terminal.
#include "cli/upload_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "robot/file_system.h"
#include "system/scratch_folder_for_test.h"
#include "system/stand_in_toolchain_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

/// An Uno as boards.txt declares it, under key, named name, with the chip mcu and the
/// programmer protocol (none when empty).
std::string UnoLike(const std::string& key, const std::string& name, const std::string& mcu,
                    const std::string& protocol) {
  std::string text = key + ".name=" + name + "\n" + key + ".build.mcu=" + mcu + "\n" + key +
                     ".build.f_cpu=16000000L\n" + key + ".build.core=arduino\n" + key +
                     ".build.variant=standard\n" + key + ".build.board=AVR_UNO\n" + key +
                     ".upload.maximum_size=32256\n" + key + ".upload.maximum_data_size=2048\n" +
                     key + ".upload.speed=115200\n";
  if (!protocol.empty()) text += key + ".upload.protocol=" + protocol + "\n";
  return text;
}

class UploadCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_ / "core" / "cores" / "arduino");
    fs::create_directories(scratch_ / "core" / "variants" / "standard");
    fs::create_directories(scratch_ / "tmp");
    std::ofstream(scratch_ / "core" / "cores" / "arduino" / "main.cpp") << "int main() {}\n";
    std::ofstream(scratch_ / "core" / "platform.txt") << "";
    std::ofstream(scratch_ / "walk.msf", std::ios::binary) << ";walk\r\nS20\r\n0+10,1-20\r\n";
  }

  void WriteBoards(const std::string& text) {
    std::ofstream(scratch_ / "core" / "boards.txt", std::ios::binary) << text;
  }

  /// Runs the command line; what it wrote, standard output, progress and standard error alike,
  /// is in shown_.
  int Run(std::vector<std::string> arguments, bool terminal = false) {
    Terminal terminal_;
    terminal_.standardOutputIsTerminal = terminal;
    terminal_.writeProgress = [&](const std::string& line) { progress_ += line; };
    progress_.clear();
    const int status = RunSubcommand(arguments, terminal_, RealFileSystem(), nullptr);
    shown_ = terminal_.standardOutput + progress_ + terminal_.standardError;
    error_ = terminal_.standardError;
    return status;
  }
  int Upload(const std::string& board, const std::string& port = "/dev/ttyACM0") {
    return Run({"upload", "--board", board, "--port", port, "--baud", "9600", "--no-robot",
                (scratch_ / "walk.msf").string()});
  }

  /// What the runs left in the temporary folder (the stand-in toolchain lies there too).
  std::vector<std::string> LeftInTemporaryFolder() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch_ / "tmp")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("kanbelogen")) left.push_back(name);
    }
    return left;
  }

  ScratchFolder scratch_{"cli-upload"};
  ScopedEnvironment coreFolder_{"KANBELOGEN_ARDUINO_AVR", (scratch_ / "core").c_str()};
  ScopedEnvironment cacheHome_{"XDG_CACHE_HOME", (scratch_ / "cache").c_str()};
  ScopedEnvironment temporary_{"TMPDIR", (scratch_ / "tmp").c_str()};
  std::string progress_;
  std::string shown_;
  std::string error_;
};

TEST_F(UploadCommandTest, OnlyAnAvrdudeThatReportsTheFlashWrittenAndVerifiedHasWrittenTheBoard) {
  WriteBoards(UnoLike("uno", "Arduino UNO", "atmega328p", "arduino"));
  StandInToolchain tools;
  const struct {
    std::string what;
    std::string avrdude;  ///< its shell body; it exits 0 in every case
    std::string shownTail;
  } silent[] = {
      {"says nothing", "", ""},
      {"lists its programmers",
       "echo 'avrdude: flags for developer option -c <wildcard>/<flags> not recognised'",
       "\navrdude: flags for developer option -c <wildcard>/<flags> not recognised"},
  };
  for (const auto& c : silent) {
    tools.Add("avrdude", c.avrdude);
    EXPECT_EQ(Upload("uno"), kExitFailure) << c.what;
    EXPECT_TRUE(error_.ends_with(
        "kanbelogen: avrdude はフラッシュへの書き込みと照合を報告しないまま終わりました。ボードには"
        "書き込まれていません。" +
        c.shownTail + "\n"))
        << c.what << ": " << error_;
    EXPECT_EQ(error_.find("書き込みました"), std::string::npos) << c.what;
    EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>{}) << c.what;
  }
  tools.Add("avrdude",
            "printf 'avrdude: 2100 bytes of flash written\\navrdude: 2100 bytes of flash "
            "verified\\n'");
  EXPECT_EQ(Upload("uno"), kExitSuccess) << error_;
  EXPECT_EQ(error_,
            "書き込みました: Arduino UNO (/dev/ttyACM0)、フラッシュ 2100 B / 32256 B、RAM 300 B / "
            "2048 B\n");
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>{});
}

// Several files are one library sketch, the very one convert writes for them; one too large for
// the board names the motions that take the most.
TEST_F(UploadCommandTest, SeveralMotionsGoUpAsTheLibrarySketchOfConvert) {
  WriteBoards(UnoLike("uno", "Arduino UNO", "atmega328p", "arduino"));
  std::ofstream(scratch_ / "bow.msf", std::ios::binary) << ";bow\r\n0+10\r\n0+20\r\n0+30\r\n";
  StandInToolchain tools;
  const std::string copy = (tools.Folder() / "built.ino").string();
  tools.Add("avr-g++",
            "for a in \"$@\"; do case $a in *.ino) cp \"$a\" '" + copy + "';; esac; done");
  const std::vector<std::string> library{"--no-robot",
                                         "--choose",
                                         "pins",
                                         "2=walk,3=bow",
                                         (scratch_ / "walk.msf").string(),
                                         (scratch_ / "bow.msf").string()};
  std::vector<std::string> upload{"upload",       "--board", "uno", "--port",
                                  "/dev/ttyACM0", "--baud",  "9600"};
  upload.insert(upload.end(), library.begin(), library.end());
  EXPECT_EQ(Run(upload), kExitSuccess) << error_;
  EXPECT_TRUE(error_.starts_with("書き込みました: Arduino UNO (/dev/ttyACM0)")) << error_;
  std::vector<std::string> convert{"convert", "--sketch", "--baud", "9600", "--board", "uno"};
  convert.insert(convert.end(), library.begin(), library.end());
  Terminal terminal;
  ASSERT_EQ(RunSubcommand(convert, terminal, RealFileSystem(), nullptr), kExitSuccess);
  std::ifstream built(copy, std::ios::binary);
  const std::string uploaded((std::istreambuf_iterator<char>(built)), {});
  EXPECT_EQ(uploaded, terminal.standardOutput);
  EXPECT_NE(uploaded.find("void walk_Play() {"), std::string::npos);

  tools.Add("avr-size", "printf '.text 40000 0\\n.data 100 0\\n.bss 200 0\\n'");
  EXPECT_EQ(Run(upload), kExitFailure);
  EXPECT_TRUE(error_.ends_with(
      "kanbelogen: スケッチが大きすぎます: フラッシュ 40100 B（Arduino UNO は 32256 B まで）。"
      "モーションを短くしてください。\n大きいモーション: bow.msf 81 B、walk.msf 27 "
      "B\n"))
      << error_;
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>{});
}

/// True when text holds no byte that steers a terminal: nothing below a blank but tabs and line
/// ends, no DEL, no C1 control and no bidirectional override.
bool SafeOnTerminal(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) return false;
  }
  return text.find("\xC2\x9B") == std::string::npos &&
         text.find("\xE2\x80\xAE") == std::string::npos;
}

TEST_F(UploadCommandTest, HostileTextsOfBoardsTxtAndThePortAreShownWithVisibleEscapes) {
  const std::string title = "\x1B]0;pwned\x07";  // sets the window's title, ended by BEL
  const std::string clear = "\x1B[2J";
  const std::string reversed = "\xE2\x80\xAE";
  WriteBoards(UnoLike("evil", "Evil" + title + " Board" + reversed, "atmega328p", "arduino") +
              UnoLike("chip", "Chip", "atmega328p" + clear, "arduino") +
              UnoLike("quiet", "Quiet\rBoard\xC2\x9B", "atmega328p", "") + "evil.menu.cpu.a" +
              clear + "=A\n");
  StandInToolchain tools;
  tools.Add("avrdude",
            "echo \"avrdude: ser_open(): can't open device \\\"$3\\\": No such file "
            "or directory\"; exit 1");
  const std::string shownTitle = "\\x1B]0;pwned\\x07";
  const std::string shownClear = "\\x1B[2J";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string shown;  ///< a part of what the terminal shows, with its escapes
  } cases[] = {
      // The list of boards, in both forms, and the ids that name a board nobody has.
      {{"boards"}, kExitSuccess, "Evil" + shownTitle + " Board\\u202E"},
      {{"boards"}, kExitSuccess, "atmega328p" + shownClear},
      {{"boards"}, kExitSuccess, "Quiet\\x0DBoard\\u009B"},
      {{"boards"}, kExitSuccess, "cpu=a" + shownClear},
      {{"check", "--board", "no" + clear + "pe", "/nowhere"}, kExitUsage, "no" + shownClear + "pe"},
      // A board's name in the convert's and upload's messages.
      {{"convert", "--board", "evil", "--serial", "Serial1", (scratch_ / "walk.msf").string()},
       kExitUsage,
       "kanbelogen: Serial1 は Evil" + shownTitle + " Board\\u202E (A) にありません"},
      {{"upload", "--board", "quiet", "--port", "/dev/ttyACM0", "--baud", "9600",
        (scratch_ / "walk.msf").string()},
       kExitFailure,
       "kanbelogen: Quiet\\x0DBoard\\u009B にはシリアルポートから書き込めません"},
      {{"upload", "--board", "chip", "--port", "/dev/ttyACM0", "--baud", "9600",
        (scratch_ / "walk.msf").string()},
       kExitFailure,
       "の build.mcu の値「atmega328p" + shownClear + "」は avrdude に名前として渡せないため"},
      // The port, in the progress and in avrdude's failure.
      {{"upload", "--board", "evil", "--port", "/dev/tty" + clear + "9", "--baud", "9600",
        "--no-robot", (scratch_ / "walk.msf").string()},
       kExitFailure,
       "] ボードに書き込んでいます（/dev/tty" + shownClear + "9）\n"},
      {{"upload", "--board", "evil", "--port", "/dev/tty" + clear + "9", "--baud", "9600",
        "--no-robot", (scratch_ / "walk.msf").string()},
       kExitFailure,
       "kanbelogen: シリアルポート /dev/tty" + shownClear + "9 がありません。"},
  };
  for (const auto& c : cases) {
    for (const bool terminal : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(c.arguments) + (terminal ? " on a terminal" : ""));
      EXPECT_EQ(Run(c.arguments, terminal), c.status) << shown_;
      EXPECT_NE(shown_.find(c.shown), std::string::npos) << shown_;
      EXPECT_TRUE(SafeOnTerminal(shown_)) << shown_;
    }
  }
  // The machine-readable list escapes them as JSON does.
  EXPECT_EQ(Run({"boards", "--json"}), kExitSuccess);
  EXPECT_NE(shown_.find(R"("name":"Evil\u001b]0;pwned\u0007 Board\u202e")"), std::string::npos)
      << shown_;
  EXPECT_TRUE(SafeOnTerminal(shown_)) << shown_;
}

// A port where no board answers, with the real avrdude: told as the window tells it, once the
// time a board takes to answer is over, not after avrdude's own minute of tries.
TEST_F(UploadCommandTest, ASilentBoardIsToldInSeconds) {
  WriteBoards(UnoLike("uno", "Arduino UNO", "atmega328p", "arduino"));
  StandInToolchain tools;
  tools.Add("avrdude", "exec /usr/bin/avrdude \"$@\"");
  // A pseudo-terminal that nobody answers on.
  const int silent = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(silent, 0);
  ASSERT_EQ(grantpt(silent), 0);
  ASSERT_EQ(unlockpt(silent), 0);
  const std::string port = ptsname(silent);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Upload("uno", port), kExitFailure);
  const auto took = std::chrono::steady_clock::now() - start;
  close(silent);
  EXPECT_LT(took, std::chrono::seconds(10))
      << "a silent board took "
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms to tell";
  EXPECT_TRUE(error_.ends_with("kanbelogen: ボードが応答しません（" + port +
                               "、Arduino UNO）。ボードの種類とポートを確かめ、もう一度試してくだ"
                               "さい。\n"))
      << error_;
  EXPECT_EQ(tools.Ran().back(), "avrdude");
  EXPECT_EQ(LeftInTemporaryFolder(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kanbelogen
