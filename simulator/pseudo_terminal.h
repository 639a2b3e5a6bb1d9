#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kanbelogen {

/// The controlling side of a pseudo-terminal: a program that opens its other side (the port
/// name) sees a serial port, and this side reads and writes the bytes that cross it. It also
/// tells whether a program holds the port open, as a board's USB serial adapter sees its DTR
/// line rise and fall.
class PseudoTerminal {
 public:
  /// A new pseudo-terminal in raw mode, or nothing with error set.
  static std::optional<PseudoTerminal> Open(std::string& error);
  PseudoTerminal(PseudoTerminal&& other) noexcept;
  PseudoTerminal& operator=(PseudoTerminal&&) = delete;
  ~PseudoTerminal();

  /// The path other programs open as a serial port (/dev/pts/N).
  const std::string& PortName() const { return portName_; }

  /// True while some program holds the port open.
  bool PortIsOpen() const;

  /// The bytes written to the port since the last call (none when nobody holds it open).
  std::vector<uint8_t> Read();

  /// Sends bytes to whoever holds the port open; dropped when nobody does.
  void Write(std::span<const uint8_t> bytes);

 private:
  PseudoTerminal(int controller, std::string portName);
  int controller_;
  std::string portName_;
};

}  // namespace kanbelogen
