#pragma once

// A simulated Arduino Uno for the upload tests: the simulated_board program on a thread of its
// own, running Debian's optiboot on a pseudo-terminal, and the flash such a board should hold.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "simulator/intel_hex.h"
#include "system/installed_core.h"
#include "system/process_runner.h"

namespace kanbelogen {

/// Debian's optiboot for the ATmega328P, the boot loader of an Uno.
inline std::string UnoBootloaderPath() {
  return std::string(kDebianArduinoAvrFolder) + "/bootloaders/optiboot/optiboot_atmega328.hex";
}

/// Runs the board program (boardProgram) for at most `seconds`, its port a link folder/port to
/// its pseudo-terminal and its flash dumped to folder/flash.bin when it ends. The constructor
/// returns once the port is there (or after 5 s); Finish waits for the board to end.
class SimulatedUno {
 public:
  SimulatedUno(const std::string& boardProgram, const std::filesystem::path& folder, int seconds)
      : port_((folder / "port").string()), flashDump_((folder / "flash.bin").string()) {
    simulation_ = std::thread([this, boardProgram, seconds] {
      outcome_ = RunProgram({boardProgram,
                             {"--bootloader", UnoBootloaderPath(), "--flash-dump", flashDump_,
                              "--port-link", port_, "--seconds", std::to_string(seconds)}});
    });
    for (int wait = 0; wait < 500 && !std::filesystem::is_symlink(port_); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~SimulatedUno() {
    if (simulation_.joinable()) simulation_.join();
  }
  SimulatedUno(const SimulatedUno&) = delete;
  SimulatedUno& operator=(const SimulatedUno&) = delete;

  const std::string& port() const { return port_; }
  const std::string& flashDump() const { return flashDump_; }

  /// Waits for the board to end (its port closed, or its time up); how it ended.
  const ProgramOutcome& Finish() {
    if (simulation_.joinable()) simulation_.join();
    return outcome_;
  }

 private:
  std::string port_;
  std::string flashDump_;
  ProgramOutcome outcome_;
  std::thread simulation_;
};

/// The 32 KiB flash of an ATmega328P erased (0xFF) and then holding every image's chunks.
/// Debian's optiboot spills past the end of the flash; no chip holds those bytes.
inline std::string UnoFlashHolding(const std::vector<const std::vector<FlashChunk>*>& images) {
  std::string flash(32768, '\xFF');
  for (const auto* image : images) {
    for (const FlashChunk& chunk : *image) {
      for (std::size_t i = 0; i < chunk.bytes.size() && chunk.address + i < flash.size(); ++i) {
        flash[chunk.address + i] = static_cast<char>(chunk.bytes[i]);
      }
    }
  }
  return flash;
}

}  // namespace kanbelogen
