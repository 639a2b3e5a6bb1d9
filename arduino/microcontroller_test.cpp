/*
 * Checks the chip table against avr-libc's headers by letting avr-gcc judge it. Each chip gets a
 * small C file whose static assertion and #error lines stop the compile where the table disagrees,
 * so a wrong entry shows as a failed run with the compiler's output. The second test needs no
 * compiler: it checks the lookups and the choice of the pin port.
 */
#include "arduino/microcontroller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "system/process_runner.h"

namespace kanbelogen {
namespace {

/// A C file that compiles for chip only when avr-libc's header for it declares the RAM and the
/// serial ports that the table gives.
std::string ProbeFor(const Microcontroller& chip) {
  std::string probe = "#include <avr/io.h>\n";
  probe +=
      "_Static_assert(RAMEND - RAMSTART + 1 == " + std::to_string(chip.ramBytes) + ", \"RAM\");\n";
  auto expect = [&](const std::string& condition, bool present) {
    // A port the table gives must be defined, so its condition is negated: for the ATmega328P,
    // uart[0] writes "#if !(defined(UBRRH) || defined(UBRR0H))" and uart[1] writes "#if
    // (defined(UBRR1H))".
    probe += std::string("#if ") + (present ? "!" : "") + "(" + condition + ")\n#error \"" +
             condition + "\"\n#endif\n";
  };
  bool usb = false;
  bool uart[4] = {false, false, false, false};
  for (const SerialPort& port : chip.serialPorts) {
    if (port.usb) {
      usb = true;
    } else {
      // Takes the last digit as the index into uart, so names may run only from "Serial" to
      // "Serial3".
      const int number = port.name == "Serial" ? 0 : port.name.back() - '0';
      uart[number] = true;
    }
  }
  expect("defined(USBCON)", usb);
  expect("defined(UBRRH) || defined(UBRR0H)", uart[0]);
  for (int n = 1; n < 4; ++n) expect("defined(UBRR" + std::to_string(n) + "H)", uart[n]);
  return probe;
}

TEST(Microcontroller, TableAgreesWithAvrLibcsHeaders) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("chip-probe-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const Microcontroller& chip : KnownMicrocontrollers()) {
    const std::string source = (folder / (std::string(chip.name) + ".c")).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // avr-gcc reads it.
    std::ofstream(source) << ProbeFor(chip);
    const ProgramOutcome outcome = RunProgram(
        {"avr-gcc", {"-mmcu=" + std::string(chip.name), "-c", source, "-o", source + ".o"}});
    EXPECT_TRUE(outcome.Succeeded()) << chip.name << ":\n" << outcome.output;
  }
  std::filesystem::remove_all(folder);
}

TEST(Microcontroller, ThePinPortIsTheFirstUart) {
  EXPECT_EQ(PinSerialPort(*FindMicrocontroller("atmega328p"))->name, "Serial");
  EXPECT_EQ(PinSerialPort(*FindMicrocontroller("atmega2560"))->name, "Serial");
  // The Leonardo's Serial is its USB link; the pins 0 and 1 are Serial1.
  EXPECT_EQ(PinSerialPort(*FindMicrocontroller("atmega32u4"))->name, "Serial1");
  EXPECT_EQ(PinSerialPort(*FindMicrocontroller("attiny85")), nullptr);
  EXPECT_EQ(FindMicrocontroller("atmega4809"), nullptr);
}

}  // namespace
}  // namespace kanbelogen
