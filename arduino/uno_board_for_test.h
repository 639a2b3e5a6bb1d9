#pragma once

// The Arduino Uno as the tests know it, without an installed core: the values of its entry in
// Debian's boards.txt that the build and the upload plans use.

#include "arduino/board_catalog.h"

namespace kanbelogen {

inline BoardDefinition UnoForTest() {
  BoardDefinition board;
  board.id = "uno";
  board.name = "Arduino UNO";
  board.mcu = "atmega328p";
  board.cpuHz = 16000000;
  board.flashBytes = 32256;
  board.ramBytes = 2048;
  board.uploadProtocol = "arduino";
  board.uploadSpeed = 115200;
  board.boardMacro = "AVR_UNO";
  board.core = "arduino";
  board.variant = "standard";
  return board;
}

}  // namespace kanbelogen
