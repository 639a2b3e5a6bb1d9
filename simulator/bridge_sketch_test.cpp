// The bridge sketch that `kanbelogen convert --bridge` writes, built with the real toolchain
// against the installed Arduino AVR core for an Uno, a Leonardo and a Mega; and on a simulated
// 16 MHz ATmega328P (an Uno) it passes what `kanbelogen play` sends on to the controller, byte
// for byte and in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/motion_playback.h"
#include "simulator/board_build_for_test.h"
#include "simulator/simulated_avr.h"
#include "system/process_runner.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBaud = 115200;

class BridgeSketchTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kanbelogen-bridge-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override { fs::remove_all(scratch_); }

  /// The bridge sketch for board, as the program writes it, built for the board.
  BuiltSketch BuildBridge(const std::string& board) {
    const ProgramOutcome written =
        RunProgram({KANBELOGEN_PROGRAM,
                    {"convert", "--bridge", "--board", board, "--baud", std::to_string(kBaud)}});
    EXPECT_TRUE(written.Succeeded()) << written.output;
    return BuildSketchForTest(written.output, "bridge", board, scratch_ / board,
                              KANBELOGEN_TEST_CORE_CACHE);
  }

  fs::path scratch_;
};

TEST_F(BridgeSketchTest, BuildsForTheBoardsWithOneSerialPortOrMore) {
  ASSERT_FALSE(InstalledBoards().Empty()) << "no Arduino AVR core is installed";
  for (const std::string board : {"uno", "leonardo", "mega"}) {
    SCOPED_TRACE(board);
    const BuiltSketch built = BuildBridge(board);
    EXPECT_FALSE(built.failure) << built.failure->message;
    EXPECT_TRUE(fs::exists(built.hex));
  }
}

// A wireless motion's bytes and every byte value besides, handed to the Uno's serial port as the
// computer sends them at 115200 baud, come out of its TX pin unchanged.
TEST_F(BridgeSketchTest, PassesThePlayedBytesOnToTheController) {
  const BuiltSketch built = BuildBridge("uno");
  ASSERT_FALSE(built.failure) << built.failure->message;
  std::string error;
  auto chip = SimulatedAvr::Create("atmega328p", 16000000, error);
  ASSERT_TRUE(chip) << error;
  ASSERT_TRUE(chip->LoadElf(built.elf, error)) << error;
  ASSERT_TRUE(chip->Run(chip->ClockHz() / 20)) << "setup() did not run";
  ASSERT_TRUE(chip->TakeUartOutput().empty());

  const std::string script = ";wave\r\nS20\r\n0+10,1-20\r\nW500\r\n0-15,2+40\r\nD0=1\r\n1-28\r\n";
  const PlaybackResult playback =
      BuildMotionPlayback(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWireless);
  ASSERT_TRUE(playback);
  std::vector<uint8_t> sent = playback->bytes;
  ASSERT_FALSE(sent.empty());
  for (int value = 0; value < 256; ++value) sent.push_back(static_cast<uint8_t>(value));
  chip->SendToUart(sent);
  // Ten bits a byte at the baud rate, and room to spare.
  const uint64_t cycles = uint64_t{chip->ClockHz()} * 10 * (sent.size() + 100) / kBaud * 2;
  ASSERT_TRUE(chip->Run(cycles));
  std::vector<uint8_t> received;
  for (const UartByte& byte : chip->TakeUartOutput()) received.push_back(byte.value);
  EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace kanbelogen
