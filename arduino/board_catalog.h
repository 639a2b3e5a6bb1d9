#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

/// One option of a board's menu: "atmega328old", shown as "ATmega328P (Old Bootloader)".
struct MenuChoice {
  std::string key;
  std::string label;
};

/// A menu of a board, such as the Nano's processor menu: its key ("cpu"), its title from the
/// core's "menu.cpu" line ("Processor", or empty), and its choices in the order of boards.txt.
/// A board id that names no choice of the menu takes the first.
struct BoardMenu {
  std::string key;
  std::string title;
  std::vector<MenuChoice> choices;  ///< never empty
};

/// A USB device's vendor and product id, as boards.txt and the system give them.
struct UsbId {
  uint16_t vendor = 0;
  uint16_t product = 0;

  bool operator==(const UsbId&) const = default;
};

/// A board as the core lists it, once, with its menus.
struct ListedBoard {
  std::string key;   ///< "nano"
  std::string name;  ///< "Arduino Nano"
  std::vector<BoardMenu> menus;
  /// The USB ids the board shows when plugged in: its vid.N and pid.N pairs and its
  /// upload_port.N.vid and .pid pairs, its menu choices' included, each once, in the order of
  /// boards.txt. A pair without both ids, or with one that is not a hexadecimal number of 16
  /// bits ("0x2341"), is left out.
  std::vector<UsbId> usbIds;
};

/// The boards of an installed core. Reading keeps each board's menus as menus; a board with its
/// menu choices is worked out only when it is asked for, so that time and memory follow the size
/// of boards.txt, however many menus a board has. Copies share what was read.
class BoardCatalog {
 public:
  /// No boards.
  BoardCatalog();

  /// Reads boards.txt; platformText (platform.txt) supplies the values that the boards' flags
  /// name. A board without a name is left out, and so is a menu option without its label line;
  /// a menu choice's keys replace the board's own.
  static BoardCatalog Read(std::string boardsText, std::string_view platformText);

  /// Every board, in the order of their name lines in boards.txt.
  const std::vector<ListedBoard>& Boards() const;
  bool Empty() const { return Boards().empty(); }

  /// The listed board at index (of Boards()) with the choice at choices[m] of each menu m; a
  /// missing entry takes the menu's first choice. Boards whose clock or chip cannot be read come
  /// with what they have (cpuHz 0, mcu empty). REQUIRES: index < Boards().size() and each
  /// choices[m] < that menu's choices.size().
  BoardDefinition Resolve(std::size_t index, const std::vector<std::size_t>& choices = {}) const;

  /// The board that id names, ignoring letter case: a board's key alone for its first choice of
  /// every menu ("nano"), or with choices of some of its menus, in any order
  /// ("nano:cpu=atmega168", "x:clock=slow,cpu=b"); either with the core's prefix "arduino:avr:".
  /// Nothing when the board, a menu or a choice is unknown, or a menu is named twice.
  std::optional<BoardDefinition> Find(std::string_view id) const;

  /// The boards a list to choose from offers, each worked out once: every listed board with its
  /// first choices, then with each other choice of each of its menus, the other menus at their
  /// first. For a board of one menu that is every choice ("nano:cpu=atmega328",
  /// "nano:cpu=atmega328old", "nano:cpu=atmega168"); for several it is the sum of their choices,
  /// not the product.
  std::vector<BoardDefinition> ChoosableBoards() const;

 private:
  struct Layout;
  std::shared_ptr<const Layout> layout_;
};

/// BoardCatalog::Read. The catalog keeps boardsText: a caller that needs it no more moves it in.
BoardCatalog ReadBoardCatalog(std::string boardsText, std::string_view platformText);

/// BoardCatalog::Find.
std::optional<BoardDefinition> FindBoard(const BoardCatalog& catalog, std::string_view id);

/// The core's prefix of board ids: "arduino:avr:".
inline constexpr std::string_view kCoreBoardPrefix = "arduino:avr:";

/// How lists and messages show a listed board: the core's prefix and its key,
/// "arduino:avr:nano".
std::string QualifiedBoardId(std::string_view key);

}  // namespace kanbelogen
