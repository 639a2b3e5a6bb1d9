/*
 * Checks, through tables of boards, which serial ports a sketch gets, which one it uses by default
 * and which pair a bridge between computer and controller uses. The boards differ only in name and
 * chip, so the chip has to decide the ports, while the name shows up in messages. Chips without
 * ports run through the same checks as the others.
 */
#include "arduino/board_serial_ports.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

BoardDefinition Board(std::string name, std::string mcu) {
  BoardDefinition board;
  board.name = std::move(name);
  board.mcu = std::move(mcu);
  return board;
}

using Ports = std::vector<std::string>;

// The default is not simply the first of the list: atmega32u4 lists Serial before Serial1 yet
// defaults to Serial1. Without ports the default is an empty string.
TEST(BoardSerialPorts, OffersTheChipsPortsAndThePinPortFirst) {
  const struct {
    BoardDefinition board;
    Ports ports;
    std::string pinPort;
  } cases[] = {
      {Board("Arduino UNO", "atmega328p"), {"Serial"}, "Serial"},
      {Board("Arduino Mega", "atmega2560"), {"Serial", "Serial1", "Serial2", "Serial3"}, "Serial"},
      {Board("Arduino Leonardo", "atmega32u4"), {"Serial", "Serial1"}, "Serial1"},
      {Board("Arduino Gemma", "attiny85"), {}, ""},
      {Board("Other", "atmega4809"), {}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SerialPortsOf(c.board), c.ports) << c.board.name;
    EXPECT_EQ(DefaultSerialPort(c.board), c.pinPort) << c.board.name;
  }
}

TEST(BoardSerialPorts, BridgesTheComputersPortToTheControllers) {
  const struct {
    BoardDefinition board;
    // Both names may be equal: the atmega328p has one port, which serves both ends.
    std::optional<std::pair<std::string, std::string>> ports;
  } cases[] = {
      {Board("Arduino UNO", "atmega328p"), {{"Serial", "Serial"}}},
      {Board("Arduino Mega", "atmega2560"), {{"Serial", "Serial1"}}},
      {Board("Arduino Leonardo", "atmega32u4"), {{"Serial", "Serial1"}}},
      {Board("Arduino Gemma", "attiny85"), std::nullopt},
      {Board("Other", "atmega4809"), std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<BridgePorts> ports = BridgePortsOf(c.board);
    // Stops the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(ports.has_value(), c.ports.has_value()) << c.board.name;
    if (!ports) continue;
    EXPECT_EQ(ports->computer, c.ports->first) << c.board.name;
    EXPECT_EQ(ports->controller, c.ports->second) << c.board.name;
  }
}

TEST(BoardSerialPorts, SaysWhichPortsABoardHas) {
  using K = SketchPortKind;
  EXPECT_TRUE(CheckSketchSerialPort(Board("Arduino Mega", "atmega2560"), "Serial3"));
  EXPECT_EQ(CheckSketchSerialPort(Board("Arduino UNO", "atmega328p"), "Serial1").failure(),
            (Failure<K>{K::kNotOnBoard,
                        "Serial1 は Arduino UNO にありません（使えるポート: Serial）。"}));
  EXPECT_EQ(CheckSketchSerialPort(Board("Arduino Leonardo", "atmega32u4"), "Serial2").failure(),
            (Failure<K>{K::kNotOnBoard,
                        "Serial2 は Arduino Leonardo にありません（使えるポート: Serial, "
                        "Serial1）。"}));
  // A board without ports has a failure kind of its own, not kNotOnBoard with an empty list.
  EXPECT_EQ(CheckSketchSerialPort(Board("Arduino Gemma", "attiny85"), "Serial").failure(),
            (Failure<K>{K::kNoSerialPort,
                        "Arduino Gemma にはスケッチが使えるシリアルポートがありません。"}));
}

}  // namespace
}  // namespace kanbelogen
