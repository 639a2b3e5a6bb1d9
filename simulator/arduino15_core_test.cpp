// The Arduino IDE's own core, as it lays it out in ~/.arduino15, made here from Debian's core in a
// home of the test's own: a version newer than Debian's, with a board that only it has and the
// IDE's avr-gcc and avrdude beside it (programs that note their calls and run Debian's). The
// program lists and checks its boards, builds with its tools and its platform.txt's flags, and
// what it uploads to the simulated Uno plays the motion on the simulated chip.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/motion_playback.h"
#include "simulator/simulated_avr.h"
#include "simulator/simulated_uno_for_test.h"
#include "system/installed_core.h"
#include "system/process_runner.h"
#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockHz = 16000000;
constexpr uint32_t kBaud = 115200;
constexpr std::string_view kVersion = "1.8.99";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Arduino15CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(fs::path(kDebianArduinoAvrFolder) / "boards.txt"))
        << "Debian's arduino-core-avr is not installed";
    packages_ = folder_ / "home" / ".arduino15" / "packages" / "arduino";
    const fs::path& packages = packages_;
    core_ = packages / "hardware" / "avr" / std::string(kVersion);
    fs::create_directories(core_);
    for (const char* part : {"cores", "variants", "bootloaders"}) {
      fs::create_directory_symlink(fs::path(kDebianArduinoAvrFolder) / part, core_ / part);
    }
    fs::copy_file(fs::path(kDebianArduinoAvrFolder) / "platform.txt", core_ / "platform.txt");
    // An Uno under a name of its own, which Debian's boards.txt does not have.
    std::ofstream(core_ / "boards.txt")
        << ReadText(fs::path(kDebianArduinoAvrFolder) / "boards.txt") << "\n"
        << "kanbelouno.name=Kanbelo Uno\n"
           "kanbelouno.upload.tool=avrdude\n"
           "kanbelouno.upload.protocol=arduino\n"
           "kanbelouno.upload.maximum_size=32256\n"
           "kanbelouno.upload.maximum_data_size=2048\n"
           "kanbelouno.upload.speed=115200\n"
           "kanbelouno.build.mcu=atmega328p\n"
           "kanbelouno.build.f_cpu=16000000L\n"
           "kanbelouno.build.board=AVR_KANBELO_UNO\n"
           "kanbelouno.build.core=arduino\n"
           "kanbelouno.build.variant=standard\n";
    const fs::path compilers = packages / "tools" / "avr-gcc" / "7.3.0-atmel3.6.1-arduino7" / "bin";
    for (const char* tool : {"avr-gcc", "avr-g++", "avr-gcc-ar", "avr-size", "avr-objcopy"}) {
      AddTool(compilers, tool);
    }
    const fs::path avrdude = packages / "tools" / "avrdude" / "6.3.0-arduino17";
    AddTool(avrdude / "bin", "avrdude");
    fs::create_directories(avrdude / "etc");
    fs::copy_file("/etc/avrdude.conf", avrdude / "etc" / "avrdude.conf");
  }

  /// A program of the IDE's tools: it notes its name and arguments and runs Debian's.
  void AddTool(const fs::path& bin, const std::string& tool) {
    fs::create_directories(bin);
    const fs::path script = bin / tool;
    std::ofstream(script) << "#!/bin/sh\necho \"" << tool << " $*\" >> '" << Log().string()
                          << "'\nexec /usr/bin/" << tool << " \"$@\"\n";
    chmod(script.c_str(), 0755);
  }
  fs::path Log() const { return folder_ / "tools.log"; }

  /// Runs the program as the user of the test's home, with no core named in the environment and
  /// a cache of the test's own.
  ProgramOutcome Run(const std::vector<std::string>& arguments) {
    const ScopedEnvironment home("HOME", (folder_ / "home").c_str());
    const ScopedEnvironment named("KANBELOGEN_ARDUINO_AVR", nullptr);
    const ScopedEnvironment cache("XDG_CACHE_HOME", (folder_ / "cache").c_str());
    return RunProgram({KANBELOGEN_PROGRAM, arguments});
  }

  std::string CoreLine() const {
    return "コア: " + core_.string() + " (Arduino AVR Boards (Debian packaged) " +
           std::string(kVersion) + ")\n";
  }

  ScratchFolder folder_{"arduino15-core"};
  fs::path packages_;  ///< ~/.arduino15/packages/arduino
  fs::path core_;
};

TEST_F(Arduino15CoreTest, BoardsAndCheckReadTheNewestCoreWithTheBoardOnlyItHas) {
  const ProgramOutcome listed = Run({"boards"});
  ASSERT_TRUE(listed.Succeeded()) << listed.output;
  EXPECT_TRUE(listed.output.starts_with(CoreLine())) << listed.output;
  EXPECT_NE(listed.output.find("\narduino:avr:kanbelouno\tatmega328p\t16 MHz\t32256 B\t2048 B\t"
                               "Serial\tKanbelo Uno\t\n"),
            std::string::npos)
      << listed.output;

  const ProgramOutcome checked =
      Run({"check", "--board", "arduino:avr:kanbelouno", std::string(KANBELOGEN_EXAMPLES)});
  ASSERT_TRUE(checked.Succeeded()) << checked.output;
  EXPECT_TRUE(checked.output.starts_with(CoreLine())) << checked.output;
  EXPECT_NE(checked.output.find("(kanbelouno のRAM 2048 B)"), std::string::npos) << checked.output;

  // Debian's core, named by --core, has no such board.
  const ProgramOutcome debian = Run({"check", "--core", kDebianArduinoAvrFolder, "--board",
                                     "kanbelouno", std::string(KANBELOGEN_EXAMPLES)});
  EXPECT_EQ(debian.exitCode, 2);
  EXPECT_NE(debian.output.find("--board には boards.txt のボードの ID を指定してください"),
            std::string::npos)
      << debian.output;
}

// The motion's sketch built by the IDE's compiler with the flags of the core's platform.txt,
// written by the IDE's avrdude through optiboot, and then run from the simulated flash: the chip
// sends the motion's bytes when the playback says.
TEST_F(Arduino15CoreTest, AMotionBuiltWithItsToolsAndFlagsPlaysFromTheUploadedFlash) {
  const std::string script =
      ";short\r\nS40\r\n0+10,1-20,19+5\r\nW30\r\n0-15,2+40\r\nD0=1\r\n1-28,3+12\r\n";
  std::ofstream(folder_ / "short.msf", std::ios::binary) << script;
  SimulatedUno uno(KANBELOGEN_SIMULATED_BOARD, folder_.path(), 240);
  const ProgramOutcome uploaded =
      Run({"upload", "--board", "kanbelouno", "--port", uno.port(), "--baud", std::to_string(kBaud),
           "--no-robot", (folder_ / "short.msf").string()});
  const ProgramOutcome& board = uno.Finish();
  ASSERT_TRUE(uploaded.Succeeded()) << uploaded.output << "\nthe simulated board:\n"
                                    << board.output;
  EXPECT_NE(uploaded.output.find("書き込みました: Kanbelo Uno (" + uno.port() + ")"),
            std::string::npos)
      << uploaded.output;

  // Every program of the build and the upload was the IDE's, with the platform's flags.
  const std::string log = ReadText(Log());
  for (const std::string& call : std::vector<std::string>{
           "avr-g++ -c -g -Os -w -std=gnu++11 -fpermissive", "avr-gcc -c -g -Os -w -std=gnu11",
           "avr-gcc-ar rcs ", "avr-gcc -Wall -Wextra -Os -g -flto -fuse-linker-plugin",
           "avr-size -A", "avr-objcopy -O ihex -R .eeprom",
           "avrdude -C" + (packages_ / "tools" / "avrdude" / "6.3.0-arduino17" / "etc").string()}) {
    EXPECT_NE(log.find(call), std::string::npos) << call << " not in:\n" << log;
  }
  EXPECT_NE(log.find("-DARDUINO_AVR_KANBELO_UNO"), std::string::npos);
  EXPECT_NE(log.find("-Werror=narrowing"), std::string::npos);

  const PlaybackResult playback =
      BuildMotionPlayback(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWired);
  ASSERT_TRUE(playback) << playback.failure().message;
  const std::string flash = ReadText(uno.flashDump());
  ASSERT_EQ(flash.size(), 32768u);
  std::string error;
  auto chip = SimulatedAvr::Create("atmega328p", kClockHz, error);
  ASSERT_TRUE(chip) << error;
  chip->WriteFlash(0, std::span(reinterpret_cast<const uint8_t*>(flash.data()), flash.size()));
  chip->ResetFromPin();
  const double runMs = static_cast<double>(playback->totalMs) + 200;
  ASSERT_TRUE(chip->Run(static_cast<uint64_t>(runMs * kClockHz / 1000)));
  const std::vector<UartByte> sent = chip->TakeUartOutput();
  ASSERT_GE(sent.size(), playback->bytes.size());
  for (std::size_t i = 0; i < playback->bytes.size(); ++i) {
    ASSERT_EQ(sent[i].value, playback->bytes[i]) << "byte " << i;
  }
  // Each frame after the one before as the playback's delays say, within a millisecond.
  const auto ms = [](uint64_t cycle) { return static_cast<double>(cycle) * 1000 / kClockHz; };
  const double first = ms(sent[0].cycle);
  for (const PlayedFrame& frame : playback->frames) {
    EXPECT_NEAR(ms(sent[frame.offset].cycle) - first, static_cast<double>(frame.startMs), 1.0)
        << "the frame at byte " << frame.offset;
  }
}

}  // namespace
}  // namespace kanbelogen
