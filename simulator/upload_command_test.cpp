// `kanbelogen upload` end to end, without hardware: the program builds the sketch with the real
// toolchain and core and writes it with avrdude through optiboot to a simulated Arduino Uno on a
// pseudo-terminal; afterwards the simulated flash holds the built program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <thread>

#include "arduino/board_job.h"
#include "arduino/upload_plan.h"
#include "simulator/board_build_for_test.h"
#include "simulator/intel_hex.h"
#include "simulator/simulated_avr.h"
#include "simulator/simulated_uno_for_test.h"
#include "system/process_runner.h"
#include "system/stand_in_toolchain_for_test.h"

extern char** environ;

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UploadCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("upload-command-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The program keeps its core in the user's cache folder: here the tests' shared one.
    setenv("XDG_CACHE_HOME", (folder_ / "xdg").c_str(), 1);
    fs::create_directories(folder_ / "xdg" / "kanbelogen");
    fs::create_directory_symlink(KANBELOGEN_TEST_CORE_CACHE,
                                 folder_ / "xdg" / "kanbelogen" / "arduino-core");
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(folder_);
  }

  fs::path folder_;
};

TEST_F(UploadCommandTest, TheSimulatedBoardHoldsTheBuiltSketchAfterwards) {
  const std::string motion = std::string(KANBELOGEN_EXAMPLES) + "/walk.msf";
  const std::vector<std::string> choices{"--board", "uno",        "--baud",
                                         "115200",  "--wireless", "--flash"};
  SimulatedUno uno(KANBELOGEN_SIMULATED_BOARD, folder_, 120);
  const std::string& port = uno.port();
  std::vector<std::string> upload{"upload", "--port", port};
  upload.insert(upload.end(), choices.begin(), choices.end());
  upload.push_back(motion);
  const ProgramOutcome uploaded = RunProgram({KANBELOGEN_PROGRAM, upload});
  const ProgramOutcome& board = uno.Finish();
  ASSERT_TRUE(uploaded.Succeeded()) << uploaded.output << "\nthe simulated board:\n"
                                    << board.output;
  ASSERT_TRUE(board.Succeeded()) << board.output;
  EXPECT_NE(uploaded.output.find("] スケッチをコンパイルしています\n"), std::string::npos);
  EXPECT_NE(uploaded.output.find("] ボードに書き込んでいます（" + port + "）\n"),
            std::string::npos);
  EXPECT_NE(uploaded.output.find("書き込みました: Arduino UNO (" + port + ")、フラッシュ "),
            std::string::npos)
      << uploaded.output;

  // The same choices given to convert, built on their own, give the program the board holds.
  std::vector<std::string> convert{"convert", "--sketch"};
  convert.insert(convert.end(), choices.begin(), choices.end());
  convert.push_back(motion);
  const ProgramOutcome sketch = RunProgram({KANBELOGEN_PROGRAM, convert});
  ASSERT_TRUE(sketch.Succeeded()) << sketch.output;
  const BuiltSketch built = BuildSketchForTest(sketch.output, "walk", "uno", folder_ / "build",
                                               KANBELOGEN_TEST_CORE_CACHE);
  ASSERT_FALSE(built.failure) << built.failure->message;
  std::string error;
  const auto program = ParseIntelHex(ReadText(built.hex), error);
  const auto loader = ParseIntelHex(ReadText(UnoBootloaderPath()), error);
  ASSERT_TRUE(program && loader) << error;
  const std::string expected = UnoFlashHolding({&*program, &*loader});
  const std::string flash = ReadText(uno.flashDump());
  ASSERT_EQ(flash.size(), expected.size());
  EXPECT_TRUE(flash == expected) << "the simulated flash is not the built program";
  EXPECT_GT(program->front().bytes.size(), 1000u);
}

// The bridge as a sketch of the user's own: written where the IDE opens it, uploaded from its
// folder as it is, and, in one step, with upload --bridge. Either way the simulated Uno then runs
// it from its flash and passes every byte it gets on to the controller.
TEST_F(UploadCommandTest, TheBridgeGoesUpFromItsSketchFolderOrInOneStepAndPassesBytesOn) {
  const ProgramOutcome written =
      RunProgram({KANBELOGEN_PROGRAM,
                  {"convert", "--bridge", "--board", "uno", "--baud", "115200", "--output-dir",
                   (folder_ / "sketches").string()}});
  ASSERT_TRUE(written.Succeeded()) << written.output;
  const std::string sketchFolder = (folder_ / "sketches" / "bridge").string();
  ASSERT_TRUE(fs::exists(sketchFolder + "/bridge.ino"));
  const std::vector<std::vector<std::string>> uploads = {
      {"upload", "--board", "uno", sketchFolder},
      {"upload", "--board", "uno", sketchFolder + "/bridge.ino"},
      {"upload", "--bridge", "--board", "uno", "--baud", "115200"},
  };
  for (const std::vector<std::string>& upload : uploads) {
    SCOPED_TRACE(upload.back());
    fs::remove(folder_ / "flash.bin");
    SimulatedUno uno(KANBELOGEN_SIMULATED_BOARD, folder_, 120);
    std::vector<std::string> arguments = upload;
    arguments.insert(arguments.begin() + 1, {"-p", uno.port()});
    const ProgramOutcome uploaded = RunProgram({KANBELOGEN_PROGRAM, arguments});
    const ProgramOutcome& board = uno.Finish();
    ASSERT_TRUE(uploaded.Succeeded()) << uploaded.output << "\nthe simulated board:\n"
                                      << board.output;
    EXPECT_NE(uploaded.output.find("書き込みました: Arduino UNO (" + uno.port() + ")"),
              std::string::npos)
        << uploaded.output;

    const std::string flash = ReadText(uno.flashDump());
    ASSERT_EQ(flash.size(), 32768u);
    std::string error;
    auto chip = SimulatedAvr::Create("atmega328p", 16000000, error);
    ASSERT_TRUE(chip) << error;
    chip->WriteFlash(0, std::span(reinterpret_cast<const uint8_t*>(flash.data()), flash.size()));
    chip->ResetFromPin();
    // The boot loader waits for avrdude a second after a reset, then starts the sketch.
    ASSERT_TRUE(chip->Run(chip->ClockHz() * 3 / 2));
    ASSERT_TRUE(chip->TakeUartOutput().empty());
    std::vector<uint8_t> sent;
    for (int value = 0; value < 256; ++value) sent.push_back(static_cast<uint8_t>(255 - value));
    chip->SendToUart(sent);
    ASSERT_TRUE(chip->Run(uint64_t{chip->ClockHz()} * 10 * (sent.size() + 100) / 115200 * 2));
    std::vector<uint8_t> received;
    for (const UartByte& byte : chip->TakeUartOutput()) received.push_back(byte.value);
    EXPECT_EQ(received, sent);
  }
}

// What upload takes as a sketch of the user's own, and what it refuses before anything runs.
TEST_F(UploadCommandTest, ASketchWithOtherSourcesOrMotionOptionsIsRefusedBeforeAnythingRuns) {
  fs::create_directories(folder_ / "blink");
  std::ofstream(folder_ / "blink" / "blink.ino") << "void setup() {}\nvoid loop() {}\n";
  std::ofstream(folder_ / "blink" / "led.h") << "#define LED 13\n";
  const ProgramOutcome withHeader =
      RunProgram({KANBELOGEN_PROGRAM,
                  {"upload", "--board", "uno", "-p", "/dev/null", (folder_ / "blink").string()}});
  EXPECT_EQ(withHeader.exitCode, 1) << withHeader.output;
  EXPECT_NE(withHeader.output.find("には led.h があります。書き込めるのは .ino のファイルだけの"),
            std::string::npos)
      << withHeader.output;
  const ProgramOutcome withBaud = RunProgram({KANBELOGEN_PROGRAM,
                                              {"upload", "--board", "uno", "-p", "/dev/null",
                                               "--baud", "9600", (folder_ / "blink").string()}});
  EXPECT_EQ(withBaud.exitCode, 2) << withBaud.output;
  EXPECT_NE(withBaud.output.find("はスケッチなのでそのまま書き込みます"), std::string::npos)
      << withBaud.output;
  // A folder that holds no NAME.ino is a robot folder, whose motions need a baud rate.
  fs::create_directories(folder_ / "robot");
  const ProgramOutcome robot =
      RunProgram({KANBELOGEN_PROGRAM,
                  {"upload", "--board", "uno", "-p", "/dev/null", (folder_ / "robot").string()}});
  EXPECT_EQ(robot.exitCode, 2) << robot.output;
  EXPECT_NE(robot.output.find("--baud N (スケッチの通信速度) を指定してください"),
            std::string::npos)
      << robot.output;
}

TEST_F(UploadCommandTest, AMissingPortIsNamed) {
  const ProgramOutcome uploaded =
      RunProgram({KANBELOGEN_PROGRAM,
                  {"upload", "--board", "uno", "--port", "/dev/ttyACM-absent", "--baud", "9600",
                   std::string(KANBELOGEN_EXAMPLES) + "/bow.msf"}});
  EXPECT_EQ(uploaded.exitCode, 1);
  EXPECT_TRUE(
      uploaded.output.ends_with("kanbelogen: シリアルポート /dev/ttyACM-absent がありません。"
                                "ボードをつないで、ポートの名前を確かめてください。\n"))
      << uploaded.output;
}

TEST_F(UploadCommandTest, ASketchTooLargeForTheBoardIsNotWrittenAndTheFlashTablesAreHinted) {
  // 200 poses in RAM overflow an Uno's 2 KB; the board is never asked.
  std::string motion = ";long\r\nS30\r\n";
  for (int pose = 0; pose < 200; ++pose) {
    for (int channel = 0; channel < 20; ++channel) {
      motion += std::to_string(channel) + "+" + std::to_string((pose * 7 + channel * 3) % 60) +
                (channel < 19 ? "," : "\r\n");
    }
  }
  const fs::path file = folder_ / "long.msf";
  std::ofstream(file, std::ios::binary) << motion;
  const ProgramOutcome uploaded =
      RunProgram({KANBELOGEN_PROGRAM,
                  {"upload", "--board", "uno", "--port", "/dev/ttyACM-absent", "--baud", "9600",
                   "--no-robot", file.string()}});
  EXPECT_EQ(uploaded.exitCode, 1);
  EXPECT_EQ(uploaded.output.find("ボードに書き込んでいます"), std::string::npos);
  EXPECT_NE(uploaded.output.find("kanbelogen: スケッチが大きすぎます: RAM "), std::string::npos)
      << uploaded.output;
  EXPECT_NE(uploaded.output.find("（Arduino UNO は 2048 B まで）。テーブルをフラッシュに置いて"
                                 "ください（--flash、「テーブルをフラッシュに置く」）。\n"),
            std::string::npos)
      << uploaded.output;
}

// A boards.txt whose programmer avrdude reads as a request for a listing: avrdude 7 would list
// its programmers and exit 0 without touching the board. The board is refused before anything
// runs.
TEST_F(UploadCommandTest, AProgrammerNameThatAvrdudeReadsAsAListingIsRefusedBeforeAnythingRuns) {
  const fs::path core = folder_ / "core";
  fs::create_directories(core);
  for (const char* part : {"cores", "variants", "bootloaders"}) {
    fs::create_directory_symlink(fs::path(kDebianArduinoAvrFolder) / part, core / part);
  }
  fs::copy_file(fs::path(kDebianArduinoAvrFolder) / "platform.txt", core / "platform.txt");
  std::ofstream(core / "boards.txt") << ReadText(fs::path(kDebianArduinoAvrFolder) / "boards.txt")
                                     << "\nuno.upload.protocol=arduino/x\n";
  setenv("KANBELOGEN_ARDUINO_AVR", core.c_str(), 1);
  const ProgramOutcome uploaded =
      RunProgram({KANBELOGEN_PROGRAM,
                  {"upload", "--board", "uno", "--port", "/dev/ttyNONE", "--baud", "9600",
                   std::string(KANBELOGEN_EXAMPLES) + "/bow.msf"}});
  unsetenv("KANBELOGEN_ARDUINO_AVR");
  EXPECT_EQ(uploaded.exitCode, 1);
  EXPECT_EQ(uploaded.output,
            "kanbelogen: boards.txt のボード uno（Arduino UNO）の upload.protocol の値「arduino/x」"
            "は avrdude に名前として渡せないため、書き込みません。\n");
}

// The same listing from the real avrdude, had the name reached it, is not taken for a write.
TEST_F(UploadCommandTest, TheRealAvrdudesListingIsNotTakenForAWrittenBoard) {
  BoardDefinition board = *FindBoard(InstalledBoards(), "uno");
  ProgramCall listing = AvrdudeCall(board, "/etc/avrdude.conf", "/nonexistent.hex", "/dev/ttyNONE");
  for (std::string& argument : listing.arguments) {
    if (argument == "-carduino") argument = "-carduino/x";
  }
  const ProgramOutcome listed = RunProgram(listing);
  ASSERT_TRUE(listed.Succeeded()) << "avrdude 7 exits 0 after the listing:\n" << listed.output;
  EXPECT_FALSE(AvrdudeConfirmsWrite(listed.output)) << listed.output;

  // In a job, that avrdude's outcome fails the upload.
  const CoreInstallation installation = ListCoreSources(kDebianArduinoAvrFolder, board);
  CoreBuild core = PlanCoreBuild(board, installation, "gcc", (folder_ / "cache").string(), "1");
  SketchBuild sketch =
      PlanSketchBuild(board, installation, "/b/s.ino", "/b", core.archive, SketchWarnings::kStrict);
  BoardJob job(board, std::move(core), true, std::move(sketch),
               UploadTarget{"/dev/ttyNONE", "/etc/avrdude.conf", ""}, false);
  while (const JobStep* step = job.Current()) {
    StepReport report;
    if (step->call.program == "avr-size") report.outcome.output = ".text 100 0\n";
    if (step->writesBoard) report.outcome = listed;
    job.Report(report);
  }
  ASSERT_TRUE(job.Failure().has_value());
  EXPECT_EQ(job.Failure()->kind, FailureKind::kUploadUnconfirmed);
}

/// `kanbelogen upload` interrupted while the core builds: a stand-in compiler that notes its
/// process and waits. The program runs in a process group of its own, as a terminal runs a
/// command.
class InterruptedUploadTest : public UploadCommandTest {
 protected:
  void SetUp() override {
    UploadCommandTest::SetUp();
    // A cache without the core, so that its build starts, and a temporary folder to watch.
    setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    fs::create_directories(folder_ / "tmp");
    setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
    tools_ = std::make_unique<StandInToolchain>();
    for (const char* compiler : {"avr-gcc", "avr-g++"}) {
      tools_->Add(compiler, "echo $$ > '" + Noted().string() + "'; sleep 60");
    }
  }
  void TearDown() override {
    tools_.reset();
    unsetenv("TMPDIR");
    UploadCommandTest::TearDown();
  }

  fs::path Noted() const { return folder_ / "compiler.pid"; }

  /// Starts the upload; returns once the compiler runs (or after 20 s).
  pid_t StartUpload() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ / "stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<std::string> arguments{KANBELOGEN_PROGRAM,
                                       "upload",
                                       "--board",
                                       "uno",
                                       "--port",
                                       "/dev/ttyNONE",
                                       "--baud",
                                       "9600",
                                       std::string(KANBELOGEN_EXAMPLES) + "/bow.msf"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t program = 0;
    EXPECT_EQ(
        posix_spawn(&program, KANBELOGEN_PROGRAM, &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (int wait = 0; wait < 2000 && CompilerProcess() == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return program;
  }

  /// The stand-in compiler's process, once it has noted it.
  pid_t CompilerProcess() const {
    pid_t compiler = 0;
    std::ifstream(Noted()) >> compiler;
    return compiler;
  }

  /// The names in folder that start with prefix or hold part.
  static std::vector<std::string> Named(const fs::path& folder, std::string_view part) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
  }
  std::vector<std::string> BuildFolders() const {
    return Named(folder_ / "tmp", "kanbelogen-upload-");
  }
  std::vector<std::string> CoreWorkFolders() const {
    return Named(folder_ / "cache" / "kanbelogen" / "arduino-core", ".partial-");
  }

  /// True while process runs (a process that ended and was not waited for is a zombie).
  static bool Running(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string pid, name, state;
    if (!(stat >> pid >> name >> state)) return false;
    return state != "Z" && state != "X";
  }

  /// Waits up to 20 s for program to end; its wait status, or -1.
  static int WaitForEnd(pid_t program) {
    for (int wait = 0; wait < 2000; ++wait) {
      int status = 0;
      if (waitpid(program, &status, WNOHANG) == program) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(program, SIGKILL);
    return -1;
  }

  /// Interrupts the upload while its compiler runs with signal, sent to the program's group
  /// (as Ctrl+C does) or to the program alone; checks that it cleaned up and ended by it.
  void ExpectCleanEndAfter(int signal, bool toGroup) {
    const pid_t program = StartUpload();
    const pid_t compiler = CompilerProcess();
    ASSERT_NE(compiler, 0) << "the compiler never ran:\n" << ReadText(folder_ / "stderr");
    EXPECT_EQ(BuildFolders().size(), 1u);
    EXPECT_EQ(CoreWorkFolders().size(), 1u);
    kill(toGroup ? -program : program, signal);
    const int status = WaitForEnd(program);
    ASSERT_TRUE(WIFSIGNALED(status)) << status << "\n" << ReadText(folder_ / "stderr");
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(ReadText(folder_ / "stderr").ends_with("kanbelogen: 中止しました。\n"))
        << ReadText(folder_ / "stderr");
    EXPECT_EQ(BuildFolders(), std::vector<std::string>{});
    EXPECT_EQ(CoreWorkFolders(), std::vector<std::string>{});
    EXPECT_FALSE(Running(compiler)) << "the compiler still runs";
  }

  std::unique_ptr<StandInToolchain> tools_;
};

TEST_F(InterruptedUploadTest, CtrlCStopsTheBuildAndRemovesItsFolders) {
  ExpectCleanEndAfter(SIGINT, true);
}

TEST_F(InterruptedUploadTest, SigtermStopsTheBuildAndRemovesItsFolders) {
  ExpectCleanEndAfter(SIGTERM, false);
}

TEST_F(InterruptedUploadTest, AHangupStopsTheBuildAndRemovesItsFolders) {
  ExpectCleanEndAfter(SIGHUP, false);
}

// kill -9 leaves the folders; the next upload removes them once they are old enough to be sure
// no upload runs in them any more.
TEST_F(InterruptedUploadTest, TheNextUploadRemovesWhatKill9Left) {
  const pid_t program = StartUpload();
  const pid_t compiler = CompilerProcess();
  ASSERT_NE(compiler, 0) << ReadText(folder_ / "stderr");
  kill(program, SIGKILL);
  WaitForEnd(program);
  kill(-getpgid(compiler), SIGKILL);
  ASSERT_EQ(BuildFolders().size(), 1u);
  ASSERT_EQ(CoreWorkFolders().size(), 1u);
  const fs::path cache = folder_ / "cache" / "kanbelogen" / "arduino-core";
  const fs::path build = folder_ / "tmp" / BuildFolders().front();
  const fs::path work = cache / CoreWorkFolders().front();
  for (const fs::path& left : {build, work}) {
    fs::last_write_time(left, std::chrono::file_clock::now() - std::chrono::hours(2));
  }
  fs::remove(Noted());
  for (const char* compiler : {"avr-gcc", "avr-g++"}) tools_->Add(compiler, "");
  tools_->Add("avrdude", "echo 'avrdude: ser_open(): can not open device: No such file'; exit 1");
  const ProgramOutcome next =
      RunProgram({KANBELOGEN_PROGRAM,
                  {"upload", "--board", "uno", "--port", "/dev/ttyNONE", "--baud", "9600",
                   std::string(KANBELOGEN_EXAMPLES) + "/bow.msf"}});
  EXPECT_EQ(next.exitCode, 1) << next.output;
  EXPECT_FALSE(fs::exists(build));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_EQ(BuildFolders(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kanbelogen
