/*
 * Checks the avrdude arguments word for word, the boards refused for upload with their messages,
 * and the search for a new port. It all runs on values made up here, with no avrdude, board or
 * port needed. Since whole argument lists and messages are compared, a change in the order of the
 * options or in the Japanese wording fails these tests.
 */
#include "arduino/upload_plan.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

// The id stays as BoardDefinition makes it; a test whose message shows the id sets it itself.
BoardDefinition Board(std::string mcu, std::string protocol, std::optional<uint32_t> speed) {
  BoardDefinition board;
  board.name = "Board";
  board.mcu = std::move(mcu);
  board.uploadProtocol = std::move(protocol);
  board.uploadSpeed = speed;
  return board;
}

TEST(AvrdudeCall, WritesTheHexWithTheBoardsProtocolAndSpeedWithoutErasingTheBootLoader) {
  EXPECT_EQ(AvrdudeCall(Board("atmega328p", "arduino", 115200), "/etc/avrdude.conf",
                        "/tmp/b/walk.hex", "/dev/ttyACM0"),
            (ProgramCall{"avrdude",
                         {"-C/etc/avrdude.conf", "-patmega328p", "-carduino", "-P/dev/ttyACM0",
                          "-b115200", "-D", "-Uflash:w:/tmp/b/walk.hex:i"}}));
  // An empty config leaves out -C, and the space in the file name stays inside one argument.
  EXPECT_EQ(AvrdudeCall(Board("atmega2560", "wiring", 115200), "", "a b.hex", "/dev/ttyUSB1"),
            (ProgramCall{"avrdude",
                         {"-patmega2560", "-cwiring", "-P/dev/ttyUSB1", "-b115200", "-D",
                          "-Uflash:w:a b.hex:i"}}));
  // A board without a speed gets no -b at all.
  EXPECT_EQ(
      AvrdudeCall(Board("atmega32u4", "avr109", std::nullopt), "", "x.hex", "/dev/ttyACM1"),
      (ProgramCall{"avrdude",
                   {"-patmega32u4", "-cavr109", "-P/dev/ttyACM1", "-D", "-Uflash:w:x.hex:i"}}));
}

TEST(CheckUploadable, NeedsAProtocolThatASerialPortReachesAndPlainNames) {
  EXPECT_TRUE(CanUpload(Board("atmega328p", "arduino", 115200)));
  // Without a protocol CanUpload fails, so the refusal comes before either value is checked as a
  // plain name.
  BoardDefinition gemma = Board("attiny85", "", std::nullopt);
  gemma.name = "Arduino Gemma";
  EXPECT_FALSE(CanUpload(gemma));
  const auto refused = CheckUploadable(gemma);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure(),
            (ToolFailure{FailureKind::kCannotUpload,
                         "Arduino Gemma にはシリアルポートから書き込めません（書き込み装置が要り"
                         "ます）。"}));

  for (const char* plain :
       {"arduino", "stk500v1", "usbasp-clone", "arduino_as_isp", "ATmega328P"}) {
    EXPECT_TRUE(CheckUploadable(Board(plain, plain, 115200))) << plain;
  }
  const struct {
    std::string mcu;
    std::string protocol;
    std::string key;
    std::string value;
  } unsafe[] = {
      // avrdude 7 lists its programmers for "-c arduino/x" and exits 0 without writing.
      {"atmega328p", "arduino/x", "upload.protocol", "arduino/x"},
      {"atmega328p", "?", "upload.protocol", "?"},
      {"atmega328p", "*", "upload.protocol", "*"},
      {"atmega328p", "arduino -F", "upload.protocol", "arduino -F"},
      {"atmega328p", "-Uflash:r:/etc/passwd:r", "upload.protocol", "-Uflash:r:/etc/passwd:r"},
      {"m328p/S", "arduino", "build.mcu", "m328p/S"},
      {"atmega328p\x1B[2J", "arduino", "build.mcu", "atmega328p\x1B[2J"},
      {"", "arduino", "build.mcu", ""},
  };
  // The last row, with an empty chip, is stopped by CanUpload and so yields the other kind; its
  // message is not compared.
  for (const auto& c : unsafe) {
    BoardDefinition board = Board(c.mcu, c.protocol, 115200);
    // The message must show only "nano", the part before the colon.
    board.id = "nano:cpu=atmega328";
    board.name = "Arduino Nano";
    const auto checked = CheckUploadable(board);
    ASSERT_FALSE(checked) << c.value;
    EXPECT_EQ(checked.failure().kind,
              c.mcu.empty() ? FailureKind::kCannotUpload : FailureKind::kUnsafeValue)
        << c.value;
    if (c.mcu.empty()) continue;
    EXPECT_EQ(checked.failure().message,
              "boards.txt のボード nano（Arduino Nano）の " + c.key + " の値「" + c.value +
                  "」は avrdude に名前として渡せないため、書き込みません。")
        << c.value;
  }
}

TEST(NewPort, FindsThePortThatAppearedAfterTheTouch) {
  using Ports = std::vector<std::string>;
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{"/dev/ttyACM0", "/dev/ttyACM1"}), "/dev/ttyACM1");
  // The old port may be gone when the new one appears; only the new name counts.
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{"/dev/ttyACM1"}), "/dev/ttyACM1");
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{"/dev/ttyACM0"}), std::nullopt);
  // A port that has merely vanished is not a new one, so the answer is still nothing.
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{}), std::nullopt);
}

}  // namespace
}  // namespace kanbelogen
