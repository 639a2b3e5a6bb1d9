#include "arduino/upload_plan.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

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
  EXPECT_EQ(AvrdudeCall(Board("atmega2560", "wiring", 115200), "", "a b.hex", "/dev/ttyUSB1"),
            (ProgramCall{"avrdude",
                         {"-patmega2560", "-cwiring", "-P/dev/ttyUSB1", "-b115200", "-D",
                          "-Uflash:w:a b.hex:i"}}));
  EXPECT_EQ(
      AvrdudeCall(Board("atmega32u4", "avr109", std::nullopt), "", "x.hex", "/dev/ttyACM1"),
      (ProgramCall{"avrdude",
                   {"-patmega32u4", "-cavr109", "-P/dev/ttyACM1", "-D", "-Uflash:w:x.hex:i"}}));
}

TEST(CanUpload, NeedsAProtocolThatASerialPortReaches) {
  EXPECT_TRUE(CanUpload(Board("atmega328p", "arduino", 115200)));
  BoardDefinition gemma = Board("attiny85", "", std::nullopt);
  gemma.name = "Arduino Gemma";
  EXPECT_FALSE(CanUpload(gemma));
  EXPECT_EQ(CannotUploadMessage(gemma),
            "Arduino Gemma にはシリアルポートから書き込めません（書き込み装置が要ります）。");
}

TEST(NewPort, FindsThePortThatAppearedAfterTheTouch) {
  using Ports = std::vector<std::string>;
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{"/dev/ttyACM0", "/dev/ttyACM1"}), "/dev/ttyACM1");
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{"/dev/ttyACM1"}), "/dev/ttyACM1");
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{"/dev/ttyACM0"}), std::nullopt);
  EXPECT_EQ(NewPort(Ports{"/dev/ttyACM0"}, Ports{}), std::nullopt);
}

}  // namespace
}  // namespace kanbelogen
