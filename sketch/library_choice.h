#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arduino/board_catalog.h"
#include "result/result.h"

namespace kanbelogen {

/// A button of a library sketch: a pin wired through a push button to GND, and the motion (by
/// its place in the library) that a press plays.
struct PinButton {
  int pin = 0;
  std::size_t motion = 0;
  bool operator==(const PinButton&) const = default;
};

/// How a library sketch chooses what it plays.
struct LibraryChoice {
  enum class Method {
    /// A line on commandPort names a motion by number or name; the sketch answers on that port.
    kSerial,
    /// A press of a button plays its motion.
    kPins,
    /// The motions of sequence, one after the other, again and again (or once).
    kSequence,
  };
  Method method = Method::kSerial;
  std::string commandPort = "Serial";  ///< kSerial
  std::vector<PinButton> buttons;      ///< kPins, in the order given
  std::vector<std::size_t> sequence;   ///< kSequence: places in the library, in play order
  bool once = false;                   ///< kSequence: played through once, then nothing
};

/// Why a choice's text does not read.
enum class LibraryChoiceProblem {
  kMalformed,      ///< not a list of the form asked for
  kUnknownMotion,  ///< names no motion of the library
  kPinTwice,       ///< one pin given for two buttons
  kPinTaken,       ///< a pin of the serial port that sends the robot its frames
};

/// The buttons of text, such as "2=bow,3=walk": pin numbers from 0 to 99 and motions as
/// FindLibraryMotion finds them among names, blanks around each part allowed. takenPins are the
/// pins no button may use (the robot's serial port's RX and TX, RobotPortPins).
Result<std::vector<PinButton>, LibraryChoiceProblem> ParsePinButtons(
    std::string_view text, std::span<const std::string> names, std::span<const int> takenPins);

/// The play order of text, such as "bow,walk,walk" or "1,2,2": at least one motion, each as
/// FindLibraryMotion finds it among names.
Result<std::vector<std::size_t>, LibraryChoiceProblem> ParseSequence(
    std::string_view text, std::span<const std::string> names);

/// The pins of the serial port port (RX, then TX) on board, or on a board of no known chip the
/// pins 0 and 1 for "Serial", which every Arduino AVR board with a UART on Serial has there; empty
/// for a USB port or one the board lacks.
std::vector<int> RobotPortPins(const BoardDefinition* board, std::string_view port);

/// The buttons a library of the motions called names starts from in the window: pins 2, 3, ...
/// for its motions in order, as many as pins up to 13 allow ("2=bow,3=walk").
std::string DefaultPinButtonsText(std::span<const std::string> names);

/// The play order a library starts from in the window: every motion once, in order
/// ("bow,walk").
std::string DefaultSequenceText(std::span<const std::string> names);

/// The motions of a library that choice never plays (a motion no button and no place of the
/// sequence names); empty for the serial chooser, which can play every one. count is the
/// library's size.
std::vector<std::size_t> UnplayedMotions(const LibraryChoice& choice, std::size_t count);

}  // namespace kanbelogen
