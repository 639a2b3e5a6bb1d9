#include "arduino/microcontroller.h"

#include <array>

namespace kanbelogen {
namespace {

// The pins are those of the Arduino boards of each chip (the core's variants).
constexpr std::array<SerialPort, 1> kOneUart{{{"Serial", false, 0, 1}}};
constexpr std::array<SerialPort, 2> kUsbAndOneUart{{{"Serial", true}, {"Serial1", false, 0, 1}}};
constexpr std::array<SerialPort, 4> kFourUarts{{{"Serial", false, 0, 1},
                                                {"Serial1", false, 19, 18},
                                                {"Serial2", false, 17, 16},
                                                {"Serial3", false, 15, 14}}};

// The chips of the Arduino AVR boards. Their UARTs and RAM are those that avr-libc's headers
// declare for each chip (UBRRnH, RAMSTART to RAMEND); the ATmega32U4's Serial is its USB port.
constexpr std::array kChips{
    Microcontroller{"atmega8", 1024, kOneUart},
    Microcontroller{"atmega168", 1024, kOneUart},
    Microcontroller{"atmega328p", 2048, kOneUart},
    Microcontroller{"atmega32u4", 2560, kUsbAndOneUart},
    Microcontroller{"atmega1280", 8192, kFourUarts},
    Microcontroller{"atmega2560", 8192, kFourUarts},
    Microcontroller{"attiny85", 512, {}},
};

}  // namespace

const Microcontroller* FindMicrocontroller(std::string_view name) {
  for (const Microcontroller& chip : kChips) {
    if (chip.name == name) return &chip;
  }
  return nullptr;
}

std::span<const Microcontroller> KnownMicrocontrollers() {
  return kChips;
}

const SerialPort* PinSerialPort(const Microcontroller& chip) {
  for (const SerialPort& port : chip.serialPorts) {
    if (!port.usb) return &port;
  }
  return nullptr;
}

}  // namespace kanbelogen
