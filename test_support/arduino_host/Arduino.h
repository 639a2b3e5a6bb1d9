#pragma once

// A stand-in for the Arduino core on the build machine: the sketch's Serial records every byte it
// is given and every delay, so two sketches can be compared by what they would send.

#include <cstddef>
#include <cstdint>

typedef uint8_t byte;

// Program memory is ordinary memory here; reading it goes through the same call as on the board.
#define PROGMEM
inline byte pgm_read_byte(const byte* address) {
  return *address;
}

/// Prints each byte written and each call of delay, one per line, on standard output.
class RecordingSerial {
 public:
  void begin(unsigned long baud);
  size_t write(byte value);
  size_t write(const byte* data, size_t length);
};

extern RecordingSerial Serial;

void delay(unsigned long milliseconds);
