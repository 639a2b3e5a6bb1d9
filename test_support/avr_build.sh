#!/bin/bash
# Builds Arduino sketches for an ATmega328P (Arduino Uno) against the Arduino AVR core of the
# arduino-core-avr package, with avr-gcc and all warnings on.
#   avr_build.sh core OUT_DIR                 builds the core once into OUT_DIR/libcore.a
#   avr_build.sh sketch CORE_DIR SKETCH ELF   compiles SKETCH (.ino text) and links it into ELF
#   avr_build.sh oversized CORE_DIR SKETCH ELF   the same, but writes ELF even when the sketch
#                                             does not fit the board's memory (to measure it)
#   avr_build.sh size ELF                     prints "flash RAM": text+data and data+bss bytes
set -euo pipefail

ARDUINO_AVR=${ARDUINO_AVR:-/usr/share/arduino/hardware/arduino/avr}
CORE_SRC=$ARDUINO_AVR/cores/arduino
VARIANT=$ARDUINO_AVR/variants/standard
MCU_FLAGS=(-mmcu=atmega328p -DF_CPU=16000000L -DARDUINO=10807 -DARDUINO_AVR_UNO -DARDUINO_ARCH_AVR)
COMMON_FLAGS=(-Os -g -ffunction-sections -fdata-sections "-I$CORE_SRC" "-I$VARIANT")
CXX_FLAGS=(-std=gnu++11 -fno-exceptions -fno-threadsafe-statics)

build_core() {
  local out=$1
  mkdir -p "$out/objects"
  rm -f "$out/objects/"*.o "$out/libcore.a"
  local source
  for source in "$CORE_SRC"/*.c; do
    avr-gcc -c -std=gnu11 "${MCU_FLAGS[@]}" "${COMMON_FLAGS[@]}" "$source" \
      -o "$out/objects/$(basename "$source").o"
  done
  # avr-gcc 5.4 lacks DECIMAL_DIG in C++ mode, which WString.cpp needs.
  for source in "$CORE_SRC"/*.cpp; do
    avr-g++ -c "${CXX_FLAGS[@]}" -DDECIMAL_DIG=__DECIMAL_DIG__ "${MCU_FLAGS[@]}" \
      "${COMMON_FLAGS[@]}" "$source" -o "$out/objects/$(basename "$source").o"
  done
  for source in "$CORE_SRC"/*.S; do
    avr-gcc -c -x assembler-with-cpp "${MCU_FLAGS[@]}" "${COMMON_FLAGS[@]}" "$source" \
      -o "$out/objects/$(basename "$source").o"
  done
  avr-ar rcs "$out/libcore.a" "$out/objects/"*.o
}

# Compiles as the IDE does (the sketch as C++ with Arduino.h included first), but with warnings
# on and fatal: the IDE's -w -fpermissive would hide a value that does not fit a byte.
build_sketch() {
  local core=$1 sketch=$2 elf=$3
  shift 3
  avr-g++ -c -x c++ -include Arduino.h "${CXX_FLAGS[@]}" -Wall -Wextra -Werror \
    "${MCU_FLAGS[@]}" "${COMMON_FLAGS[@]}" "$sketch" -o "$elf.o"
  avr-gcc -mmcu=atmega328p -Os -Wl,--gc-sections "$@" "$elf.o" "$core/libcore.a" -lm -o "$elf"
}

print_size() {
  avr-size "$1" | awk 'NR == 2 { print $1 + $2, $2 + $3 }'
}

case ${1:-} in
  core) build_core "$2" ;;
  sketch) build_sketch "$2" "$3" "$4" ;;
  oversized) build_sketch "$2" "$3" "$4" -Wl,--noinhibit-exec 2> /dev/null ;;
  size) print_size "$2" ;;
  *) echo "usage: $0 core OUT_DIR | sketch|oversized CORE_DIR SKETCH ELF | size ELF" >&2; exit 2 ;;
esac
