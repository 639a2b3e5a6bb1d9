// `kanbelogen upload` end to end, without hardware: the program builds the sketch with the real
// toolchain and core and writes it with avrdude through optiboot to a simulated Arduino Uno on a
// pseudo-terminal; afterwards the simulated flash holds the built program.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "simulator/board_build_for_test.h"
#include "simulator/intel_hex.h"
#include "simulator/simulated_uno_for_test.h"
#include "system/process_runner.h"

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

}  // namespace
}  // namespace kanbelogen
