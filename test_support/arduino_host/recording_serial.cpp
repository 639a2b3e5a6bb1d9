/*
 * Puts a main around a sketch and turns its Serial calls and delays into lines of text, in the
 * order they are made.
 */
#include <cstdio>

#include "Arduino.h"

RecordingSerial Serial;

void RecordingSerial::begin(unsigned long baud) {
  std::printf("begin %lu\n", baud);
}

size_t RecordingSerial::write(byte value) {
  std::printf("byte %u\n", static_cast<unsigned>(value));
  return 1;
}

size_t RecordingSerial::write(const byte* data, size_t length) {
  // A block prints the same lines as its bytes written singly.
  for (size_t i = 0; i < length; ++i) write(data[i]);
  return length;
}

void delay(unsigned long milliseconds) {
  std::printf("delay %lu\n", milliseconds);
}

void setup();
void loop();

// One pass of the sketch: setup() once, then loop() once.
int main() {
  setup();
  loop();
  return 0;
}
