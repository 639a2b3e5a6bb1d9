#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kanbelogen {

/// A serial port a sketch can write to, by the name of its object in the Arduino core.
struct SerialPort {
  std::string_view name;  ///< "Serial", "Serial1" ...
  bool usb;               ///< true when the object is the USB link to the computer, not a UART
  /// The board's pin numbers of a UART's RX and TX (as digitalRead numbers them); -1 for USB.
  int rxPin = -1;
  int txPin = -1;
};

/// What an AVR chip of the Arduino boards has that a sketch depends on.
struct Microcontroller {
  std::string_view name;                    ///< as boards.txt's build.mcu names it ("atmega328p")
  std::size_t ramBytes;                     ///< static RAM
  std::span<const SerialPort> serialPorts;  ///< "Serial" first; empty when the chip has none
};

/// The chip called name (as boards.txt writes it), or nullptr for a chip the table lacks.
const Microcontroller* FindMicrocontroller(std::string_view name);

/// Every chip the table knows.
std::span<const Microcontroller> KnownMicrocontrollers();

/// The port a controller on the board's RX/TX pins hangs on: the first port that is a UART
/// ("Serial", or "Serial1" on chips whose "Serial" is USB), or nothing when the chip has none.
const SerialPort* PinSerialPort(const Microcontroller& chip);

}  // namespace kanbelogen
