// A simulated Arduino board on a pseudo-terminal, for proving uploads without hardware.
//
//   simulated_board --bootloader HEX --flash-dump OUT [--port-link PATH] [--mcu NAME]
//                   [--clock HZ] [--seconds N]
//
// Puts the boot loader's Intel HEX into the chip's flash, starts the chip there after every
// reset, and joins UART0 to a pseudo-terminal whose name it prints on the first line of standard
// output (and links at PATH). Opening the port resets the chip, as the DTR line of an Arduino's
// USB serial adapter does. The chip runs at its clock's pace in real time, since the programs on
// both sides count on timeouts. When the port is closed again, the program writes the whole
// flash to OUT and exits 0; it exits 1 when nobody has opened and closed the port within N
// seconds (60 by default), and 2 on bad arguments.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "simulator/intel_hex.h"
#include "simulator/pseudo_terminal.h"
#include "simulator/simulated_avr.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string bootloader;
  std::string flashDump;
  std::string portLink;
  std::string mcu = "atmega328p";
  uint32_t clockHz = 16000000;
  int seconds = 60;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--bootloader") {
      options.bootloader = value;
    } else if (name == "--flash-dump") {
      options.flashDump = value;
    } else if (name == "--port-link") {
      options.portLink = value;
    } else if (name == "--mcu") {
      options.mcu = value;
    } else if (name == "--clock") {
      options.clockHz = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (name == "--seconds") {
      options.seconds = std::atoi(value.c_str());
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options.bootloader.empty() && !options.flashDump.empty() &&
         options.clockHz > 0 && options.seconds > 0;
}

bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s --bootloader HEX --flash-dump OUT [--port-link PATH] [--mcu NAME] "
                 "[--clock HZ] [--seconds N]\n",
                 argv[0]);
    return 2;
  }
  std::string error;
  auto chip = kanbelogen::SimulatedAvr::Create(options.mcu, options.clockHz, error);
  if (!chip) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ifstream hexFile(options.bootloader);
  const std::string hexText((std::istreambuf_iterator<char>(hexFile)),
                            std::istreambuf_iterator<char>());
  const auto bootloader = kanbelogen::ParseIntelHex(hexText, error);
  if (!bootloader || bootloader->empty()) {
    std::fprintf(stderr, "%s: %s\n", options.bootloader.c_str(),
                 error.empty() ? "no data" : error.c_str());
    return 1;
  }
  // Debian's build of optiboot for the ATmega328P is 532 bytes: its last 20 bytes (the jump to
  // the sketch) lie past the end of the flash, where no chip can hold them. Everything the
  // upload needs lies inside.
  const std::size_t flashSize = chip->Flash().size();
  std::size_t leftOut = 0;
  for (const auto& chunk : *bootloader) {
    const std::size_t fits =
        chunk.address >= flashSize ? 0 : std::min(chunk.bytes.size(), flashSize - chunk.address);
    leftOut += chunk.bytes.size() - fits;
    chip->WriteFlash(chunk.address, std::span(chunk.bytes).first(fits));
  }
  if (leftOut > 0) {
    std::fprintf(stderr, "%s: %zu bytes beyond the flash left out\n", options.bootloader.c_str(),
                 leftOut);
  }
  chip->SetResetAddress(bootloader->front().address);

  auto terminal = kanbelogen::PseudoTerminal::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!options.portLink.empty()) {
    std::error_code ignored;
    std::filesystem::remove(options.portLink, ignored);
    std::filesystem::create_symlink(terminal->PortName(), options.portLink, ignored);
  }
  std::printf("%s\n", terminal->PortName().c_str());
  std::fflush(stdout);

  const auto deadline = Clock::now() + std::chrono::seconds(options.seconds);
  const uint64_t cyclesPerMillisecond = options.clockHz / 1000;
  bool wasOpen = false;
  bool stopped = false;
  Clock::time_point runStart;
  uint64_t cycleAtStart = 0;
  while (Clock::now() < deadline) {
    const bool open = terminal->PortIsOpen();
    if (open && !wasOpen) {
      chip->ResetFromPin();
      runStart = Clock::now();
      cycleAtStart = chip->Cycle();
      wasOpen = true;
    }
    if (!wasOpen) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // The uploader waits for the boot loader's answer to each page before it sends the next and
    // before it closes the port: once the port is closed, the flash holds all it wrote.
    if (!open) return WriteFile(options.flashDump, chip->Flash()) ? 0 : 1;
    chip->SendToUart(terminal->Read());
    // A stopped chip answers nothing more; the uploader then fails and says so. After an upload
    // the boot loader jumps to the sketch through the part of it the flash cannot hold, which
    // stops the chip too, so a stop alone is no failure.
    if (!stopped && !chip->Run(cyclesPerMillisecond)) {
      std::fprintf(stderr, "the simulated chip stopped at cycle %llu\n",
                   static_cast<unsigned long long>(chip->Cycle()));
      stopped = true;
    }
    if (stopped) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    std::vector<uint8_t> sent;
    for (const auto& byte : chip->TakeUartOutput()) sent.push_back(byte.value);
    terminal->Write(sent);
    const auto due = runStart + std::chrono::microseconds((chip->Cycle() - cycleAtStart) * 1000 /
                                                          cyclesPerMillisecond);
    std::this_thread::sleep_until(due);
  }
  std::fprintf(stderr, "nobody opened and closed %s in time\n", terminal->PortName().c_str());
  return 1;
}
