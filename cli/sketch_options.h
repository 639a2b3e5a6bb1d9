#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

  /// True when any option changes the text from the window's.
  bool ChangesText() const { return sketch || flash || !prefix.empty(); }
};

}  // namespace kanbelogen
