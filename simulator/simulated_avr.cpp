/*
 * Wraps one simavr chip and bridges its UART0 to byte queues. Simulated time moves only inside
 * Run, and firmware output is recorded by a callback as the chip executes, to be collected
 * afterwards with TakeUartOutput. Input waits in pendingInput_ and is passed on until simavr
 * signals that its receiver is full, then resumes when it signals room again. Program bytes and
 * the reset address are set before ResetFromPin starts the chip on them.
 */
#include "simulator/simulated_avr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

extern "C" {
#include <avr_ioport.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_io.h>
#include <sim_regbit.h>
}

namespace kanbelogen {
namespace {

/// simavr reports through one process-wide logger; only its errors are worth a line.
void QuietLogger(avr_t*, const int level, const char* format, va_list arguments) {
  if (level > LOG_ERROR) return;
  std::vfprintf(stderr, format, arguments);
}

/// The simulated chip never hands its idle time to the host: a run goes as fast as it can, and
/// whoever needs the chip to keep pace with a clock paces the runs.
void NoSleep(avr_t*, avr_cycle_count_t) {}

}  // namespace

std::unique_ptr<SimulatedAvr> SimulatedAvr::Create(const std::string& mcu, uint32_t clockHz,
                                                   std::string& error) {
  avr_global_logger_set(QuietLogger);
  avr_t* avr = avr_make_mcu_by_name(mcu.c_str());
  if (avr == nullptr) {
    error = "simavr does not know the chip " + mcu;
    return nullptr;
  }
  avr_init(avr);
  // avr_init fills in defaults of its own and allocates the flash, so the settings here have to
  // come after it.
  avr->frequency = clockHz;
  avr->log = LOG_ERROR;
  avr->sleep = NoSleep;
  // flashend is the last byte's address, not the size: 0x7FFF on an ATmega328P means 32768 bytes.
  std::memset(avr->flash, 0xFF, avr->flashend + 1);
  return std::unique_ptr<SimulatedAvr>(new SimulatedAvr(avr));
}

// Hands this to simavr as the callbacks' context, so the object must stay at one address; it is
// not copyable and Create returns it by pointer.
SimulatedAvr::SimulatedAvr(avr_t* avr) : avr_(avr) {
  uint32_t flags = 0;
  // The flags are read first so that only the two bits cleared below change.
  avr_ioctl(avr_, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
  // A firmware polling its receiver would otherwise make simavr sleep in real time.
  flags &= ~(AVR_UART_FLAG_POLL_SLEEP | AVR_UART_FLAG_STDIO);
  avr_ioctl(avr_, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
  uartInput_ = avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
  avr_irq_register_notify(avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                          OnUartOutput, this);
  avr_irq_register_notify(avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XON),
                          OnUartReady, this);
  avr_irq_register_notify(avr_io_getirq(avr_, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XOFF),
                          OnUartFull, this);
}

SimulatedAvr::~SimulatedAvr() {
  // avr_terminate releases what the chip holds inside and still needs the struct, which is freed
  // last.
  avr_terminate(avr_);
  std::free(avr_);
}

bool SimulatedAvr::LoadElf(const std::string& path, std::string& error) {
  elf_firmware_t firmware{};
  if (elf_read_firmware(path.c_str(), &firmware) != 0 || firmware.flash == nullptr) {
    error = path + ": not an AVR ELF program";
    return false;
  }
  // WriteFlash does no range check, so an oversized image has to be turned away before the copy.
  if (firmware.flashbase + firmware.flashsize > avr_->flashend + 1) {
    std::free(firmware.flash);
    error = path + ": the program does not fit the chip's flash";
    return false;
  }
  WriteFlash(firmware.flashbase, {firmware.flash, firmware.flashsize});
  std::free(firmware.flash);
  std::free(firmware.eeprom);
  std::free(firmware.fuse);
  std::free(firmware.lockbits);
  avr_->codeend = avr_->flashend;
  return true;
}

void SimulatedAvr::WriteFlash(uint32_t byteAddress, std::span<const uint8_t> bytes) {
  std::memcpy(avr_->flash + byteAddress, bytes.data(), bytes.size());
}

void SimulatedAvr::SetResetAddress(uint32_t byteAddress) {
  // Takes effect at the next reset; the running program counter is left alone.
  avr_->reset_pc = byteAddress;
  avr_->codeend = avr_->flashend;
}

void SimulatedAvr::ResetFromPin() {
  avr_reset(avr_);
  // Set after avr_reset, so that the reset itself cannot wipe the cause the firmware will read.
  avr_regbit_set(avr_, avr_->reset_flags.extrf);
}

bool SimulatedAvr::Run(uint64_t cycles) {
  // Instructions are not split, so a run can overshoot: from cycle 100, Run(10) aims for 110, and
  // a two-cycle instruction begun at 109 ends at 111.
  const avr_cycle_count_t end = avr_->cycle + cycles;
  while (avr_->cycle < end) {
    const int state = avr_run(avr_);
    if (state == cpu_Done || state == cpu_Crashed) return false;
  }
  return true;
}

void SimulatedAvr::SendToUart(std::span<const uint8_t> bytes) {
  pendingInput_.insert(pendingInput_.end(), bytes.begin(), bytes.end());
  FeedUart();
}

void SimulatedAvr::FeedUart() {
  // Each byte raised can raise XOFF (the receiver's queue is full) from within the call.
  while (!uartFull_ && !pendingInput_.empty()) {
    const uint8_t byte = pendingInput_.front();
    // Removed before it is raised, so a nested FeedUart call from OnUartReady cannot send the same
    // byte twice.
    pendingInput_.pop_front();
    avr_raise_irq(uartInput_, byte);
  }
}

void SimulatedAvr::DrivePin(char port, int bit, bool high) {
  // The pin number doubles as the index of the port's IRQ: 'B' with bit 5 is PB5.
  avr_raise_irq(avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ(port), bit), high ? 1 : 0);
}

std::vector<UartByte> SimulatedAvr::TakeUartOutput() {
  std::vector<UartByte> taken;
  // The swap leaves output_ empty, so each byte is handed out once.
  taken.swap(output_);
  return taken;
}

uint64_t SimulatedAvr::Cycle() const {
  return avr_->cycle;
}

uint32_t SimulatedAvr::ClockHz() const {
  return avr_->frequency;
}

std::span<const uint8_t> SimulatedAvr::Flash() const {
  // A view of the chip's live memory, not a copy: later flash writes show through it, and it ends
  // with this object.
  return {avr_->flash, avr_->flashend + 1u};
}

void SimulatedAvr::OnUartOutput(avr_irq_t*, uint32_t value, void* self) {
  auto* board = static_cast<SimulatedAvr*>(self);
  board->output_.push_back({board->avr_->cycle, static_cast<uint8_t>(value)});
}

void SimulatedAvr::OnUartReady(avr_irq_t*, uint32_t, void* self) {
  auto* board = static_cast<SimulatedAvr*>(self);
  board->uartFull_ = false;
  // Bytes held back while the receiver was full go out now, without another SendToUart.
  board->FeedUart();
}

void SimulatedAvr::OnUartFull(avr_irq_t*, uint32_t, void* self) {
  // Stops the loop in FeedUart, often from within the very avr_raise_irq call it is making.
  static_cast<SimulatedAvr*>(self)->uartFull_ = true;
}

}  // namespace kanbelogen
