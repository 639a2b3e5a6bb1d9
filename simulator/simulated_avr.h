#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct avr_t;
struct avr_irq_t;

namespace kanbelogen {

/// One byte that the firmware wrote to the UART's data register, with the CPU cycle it wrote it.
struct UartByte {
  uint64_t cycle;
  uint8_t value;
};

/// A simulated AVR microcontroller (simavr) with UART0 taken out to the caller: the bytes the
/// firmware sends are recorded with their cycle, and bytes handed in arrive as the UART receives
/// them, at the rate its baud setting allows.
class SimulatedAvr {
 public:
  /// A chip of the given simavr name ("atmega328p") at clockHz, flash erased (0xFF), or nullptr
  /// with error set when simavr does not know the chip.
  static std::unique_ptr<SimulatedAvr> Create(const std::string& mcu, uint32_t clockHz,
                                              std::string& error);
  ~SimulatedAvr();
  SimulatedAvr(const SimulatedAvr&) = delete;
  SimulatedAvr& operator=(const SimulatedAvr&) = delete;

  /// Loads the flash image of an ELF program (its code and initialised data) at address 0.
  /// False with error set when the file does not read as an AVR ELF program.
  bool LoadElf(const std::string& path, std::string& error);

  /// Writes bytes into flash at byteAddress, as a programmer would.
  /// REQUIRES: the bytes lie inside the flash.
  void WriteFlash(uint32_t byteAddress, std::span<const uint8_t> bytes);

  /// Where the chip starts after every reset: 0, or a boot loader's first byte.
  void SetResetAddress(uint32_t byteAddress);

  /// Resets the chip as its reset pin does (the reset cause reads "external"), as a USB serial
  /// adapter's DTR line does on an Arduino when a program opens the port.
  void ResetFromPin();

  /// Runs until the cycle counter has advanced by at least cycles, or the chip has stopped
  /// (crashed or slept for good). Returns false once it has stopped.
  bool Run(uint64_t cycles);

  /// Hands bytes to UART0's receiver; they arrive one by one as the receiver takes them.
  void SendToUart(std::span<const uint8_t> bytes);

  /// Drives the input pin bit of port ('B', 'C', 'D') high or low from outside, as a button to
  /// GND pulls it low and a pull-up holds it high once the button is let go.
  void DrivePin(char port, int bit, bool high);

  /// The bytes UART0 has sent since the last call, oldest first.
  std::vector<UartByte> TakeUartOutput();

  uint64_t Cycle() const;
  uint32_t ClockHz() const;
  /// The whole flash, byte address 0 first.
  std::span<const uint8_t> Flash() const;

 private:
  explicit SimulatedAvr(avr_t* avr);
  static void OnUartOutput(avr_irq_t* irq, uint32_t value, void* self);
  static void OnUartReady(avr_irq_t* irq, uint32_t value, void* self);
  static void OnUartFull(avr_irq_t* irq, uint32_t value, void* self);
  void FeedUart();

  avr_t* avr_;
  avr_irq_t* uartInput_ = nullptr;
  bool uartFull_ = false;
  std::deque<uint8_t> pendingInput_;
  std::vector<UartByte> output_;
};

}  // namespace kanbelogen
