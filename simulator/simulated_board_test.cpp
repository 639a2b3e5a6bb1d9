// The simulated chip and board against the real toolchain, core, boot loader and avrdude.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "arduino/upload_plan.h"
#include "simulator/board_build_for_test.h"
#include "simulator/intel_hex.h"
#include "simulator/simulated_avr.h"
#include "simulator/simulated_uno_for_test.h"
#include "system/process_runner.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// Builds small sketches with the real toolchain and checks them on a simulated chip or board. Each
// test makes its own folder, builds into it and reads the results back as raw bytes. One test runs
// an ELF directly on the chip and checks values and timing, one counts build steps to see the core
// cache at work, and one lets avrdude write to a simulated Uno and compares the whole flash
// afterwards.
constexpr uint32_t kClockHz = 16000000;

// Must be called from inside a running test, since current_test_info() is null elsewhere. The
// process id and test name keep parallel runs apart, and a leftover folder of the same name is
// emptied first.
fs::path TestFolder() {
  const fs::path folder =
      fs::temp_directory_path() / ("simulated-board-" + std::to_string(getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A file that can't be opened reads as an empty string, with no error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For example, 4,000,000 cycles at 16 MHz are 250 ms.
double Milliseconds(uint64_t cycle) {
  return static_cast<double>(cycle) * 1000.0 / kClockHz;
}

TEST(SimulatedAvr, RecordsEachByteTheSketchSendsWithItsTime) {
  const fs::path folder = TestFolder();
  const BuiltSketch built = BuildSketchForTest(
      "void setup() {\r\n  Serial.begin(115200);\r\n}\r\n\r\n"
      "const byte frame[3] = {1, 2, 3};\r\n"
      "void loop() {\r\n  Serial.write(frame, 3);\r\n  delay(250);\r\n"
      "  Serial.write(0x7F);\r\n  delay(100);\r\n}\r\n",
      "pattern", "uno", folder, KANBELOGEN_TEST_CORE_CACHE);
  ASSERT_FALSE(built.failure) << built.failure->message;

  std::string error;
  auto chip = SimulatedAvr::Create("atmega328p", kClockHz, error);
  ASSERT_TRUE(chip) << error;
  ASSERT_TRUE(chip->LoadElf(built.elf, error)) << error;
  chip->ResetFromPin();
  // 400 ms covers the frames at 0, 250 and 350 ms, which is 3 + 1 + 3 = 7 bytes; the next 0x7F
  // would come only at about 600 ms.
  ASSERT_TRUE(chip->Run(kClockHz * 4 / 10));  // 400 ms
  const std::vector<UartByte> sent = chip->TakeUartOutput();
  ASSERT_EQ(sent.size(), 7u);
  const uint8_t values[] = {1, 2, 3, 0x7F, 1, 2, 3};
  // Serial.write only queues the bytes, so the delays alone space the frames: 0, 0 + 250, 250 +
  // 100.
  const double starts[] = {0, 250, 350};
  const std::size_t firstOfFrame[] = {0, 3, 4};
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].value, values[i]) << i;
  for (int frame = 0; frame < 3; ++frame) {
    // The tolerance is 1 ms plus a thousandth of the start time, so 1.35 ms for the frame at 350
    // ms.
    EXPECT_NEAR(Milliseconds(sent[firstOfFrame[frame]].cycle), starts[frame],
                1.0 + starts[frame] / 1000)
        << "frame " << frame;
  }
  // The bytes of a frame follow each other at the UART's pace: at 115200 baud, ten bits take
  // 87 microseconds.
  const double gap = Milliseconds(sent[1].cycle - sent[0].cycle);
  EXPECT_GT(gap, 0.08);
  EXPECT_LT(gap, 0.11);
  fs::remove_all(folder);
}

TEST(BoardJob, BuildsTheCoreOnceAndThenTakesItFromTheCache) {
  const fs::path folder = TestFolder();
  const std::string sketch = "void setup() {}\r\nvoid loop() {}\r\n";
  // The cache lies in this test's fresh folder, not the shared one, so the first build has to
  // compile the core.
  const BuiltSketch first =
      BuildSketchForTest(sketch, "empty", "nano", folder / "one", folder / "cache");
  ASSERT_FALSE(first.failure) << first.failure->message;
  const BuiltSketch second =
      BuildSketchForTest(sketch, "empty", "nano", folder / "two", folder / "cache");
  ASSERT_FALSE(second.failure) << second.failure->message;
  EXPECT_GT(first.stepsTaken, 20u);
  EXPECT_EQ(second.stepsTaken, 4u);  // compile, link, size, hex
  EXPECT_EQ(ReadText(first.hex), ReadText(second.hex));
  // Another board with the same chip builds a core of its own (another variant).
  const BuiltSketch uno =
      BuildSketchForTest(sketch, "empty", "uno", folder / "three", folder / "cache");
  ASSERT_FALSE(uno.failure) << uno.failure->message;
  EXPECT_GT(uno.stepsTaken, 20u);
  int cached = 0;
  for (const auto& entry : fs::directory_iterator(folder / "cache")) {
    EXPECT_TRUE(fs::exists(entry.path() / "libcore.a")) << entry.path();
    EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << entry.path();
    ++cached;
  }
  EXPECT_EQ(cached, 2);
  fs::remove_all(folder);
}

TEST(SimulatedBoard, AvrdudeUploadsThroughTheRealBootLoader) {
  const fs::path folder = TestFolder();
  const BuiltSketch built = BuildSketchForTest(
      "void setup() {\r\n  Serial.begin(9600);\r\n}\r\n\r\n"
      "void loop() {\r\n  Serial.write(42);\r\n  delay(10);\r\n}\r\n",
      "answer", "uno", folder, KANBELOGEN_TEST_CORE_CACHE);
  ASSERT_FALSE(built.failure) << built.failure->message;

  SimulatedUno uno(KANBELOGEN_SIMULATED_BOARD, folder, 60);
  const ProgramOutcome upload = RunProgram(AvrdudeCall(*FindBoard(InstalledBoards(), "uno"),
                                                       "/etc/avrdude.conf", built.hex, uno.port()));
  // Finish joins the board's thread, so its outcome and flash dump are complete before anything
  // below reads them.
  const ProgramOutcome& board = uno.Finish();
  ASSERT_TRUE(upload.Succeeded()) << upload.output;
  ASSERT_TRUE(board.Succeeded()) << board.output;

  const std::string flash = ReadText(uno.flashDump());
  ASSERT_EQ(flash.size(), 32768u);
  std::string error;
  const auto program = ParseIntelHex(ReadText(built.hex), error);
  const auto loader = ParseIntelHex(ReadText(UnoBootloaderPath()), error);
  ASSERT_TRUE(program && loader) << error;
  // Compared inside EXPECT_TRUE so that a mismatch doesn't print two 32 KiB strings.
  EXPECT_TRUE(flash == UnoFlashHolding({&*program, &*loader}))
      << "the simulated flash differs from the program and the boot loader";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kanbelogen
