#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {

/// One board of an Arduino core as its boards.txt declares it, with every menu (such as the
/// Nano's processor menu) set to one of its options.
struct BoardDefinition {
  /// "uno"; for a board with menus the board's key and each menu's choice, as in the last part
  /// of an Arduino board name: "nano:cpu=atmega328old".
  std::string id;
  /// "Arduino Nano", followed by the chosen options: "Arduino Nano (ATmega328P (Old Bootloader))".
  std::string name;
  std::string mcu;     ///< build.mcu: "atmega328p"
  uint32_t cpuHz = 0;  ///< build.f_cpu
  /// upload.maximum_size: the flash left to a sketch beside the boot loader.
  std::optional<std::size_t> flashBytes;
  /// upload.maximum_data_size, or the chip's RAM where the board names none.
  std::optional<std::size_t> ramBytes;
  std::string uploadProtocol;  ///< avrdude's programmer: "arduino", "wiring", "avr109"; or empty
  std::optional<uint32_t> uploadSpeed;  ///< the boot loader's baud rate
  /// The board's boot loader starts when the port is opened at 1200 baud and closed (boards with
  /// USB in the chip, such as the Leonardo), and then comes back as a port of its own.
  bool touchAt1200Baud = false;
  bool waitForUploadPort = false;
  std::string boardMacro;  ///< build.board, defined as ARDUINO_<boardMacro>: "AVR_UNO"
  std::string core;        ///< build.core: the folder under cores/
  std::string variant;     ///< build.variant: the folder under variants/
  /// build.extra_flags with the platform's values put in and split into arguments (the USB
  /// boards' vendor and product).
  std::vector<std::string> extraFlags;
};

/// The boards of an installed core.
struct BoardCatalog {
  std::vector<BoardDefinition> boards;  ///< in the order of boards.txt
};

/// Reads boards.txt; platformText (platform.txt) supplies the values that the boards' flags name.
/// A board without a name is left out; a menu choice's keys replace the board's own. Boards whose
/// clock or chip cannot be read are listed with what they have (cpuHz 0, mcu empty).
BoardCatalog ReadBoardCatalog(std::string_view boardsText, std::string_view platformText);

/// The board that id names, ignoring letter case: a listed id ("nano:cpu=atmega168"), a board's
/// key alone for its first choice of every menu ("nano"), either with the core's prefix
/// "arduino:avr:". nullptr when none matches.
const BoardDefinition* FindBoard(const BoardCatalog& catalog, std::string_view id);

}  // namespace kanbelogen
