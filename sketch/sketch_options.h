#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {

/// The ways `convert` can go beyond the window's text. All off by default, and then the output is
/// the window's text byte for byte.
struct SketchOptions {
  /// A complete sketch: declarations at file scope, Serial.begin(baud) in setup(), the playback in
  /// loop(). Needs baud.
  bool sketch = false;
  std::optional<uint32_t> baud;
  /// Put before every array name (and the flash sender), so several motions share one sketch.
  /// A C++ identifier, or empty.
  std::string prefix;
  /// Declare the tables and headers const in program memory and send them byte by byte.
  bool flash = false;
  /// The serial object the frames go out through and setup() opens: "Serial", or "Serial1" to
  /// "Serial3" on boards with more UARTs (the Leonardo's pins 0 and 1 are Serial1).
  std::string serialPort = std::string(kDefaultSerialPort);

  static constexpr std::string_view kDefaultSerialPort = "Serial";

  /// True when any option changes the text from the window's.
  bool ChangesText() const {
    return sketch || flash || !prefix.empty() || serialPort != kDefaultSerialPort;
  }
};

/// True when text can name an array or a function in a sketch (and prefix them): a letter or "_"
/// first, then letters, digits and "_", ASCII only.
bool IsSketchIdentifier(std::string_view text);

/// True when text names one of the serial objects of the Arduino AVR core: "Serial", "Serial1",
/// "Serial2" or "Serial3".
bool IsSerialPortName(std::string_view text);

}  // namespace kanbelogen
