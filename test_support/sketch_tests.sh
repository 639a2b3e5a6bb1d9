#!/bin/bash
# Proves that the sketches `kanbelogen convert` writes build for a real board and send the same
# bytes whatever the options.
#   sketch_tests.sh CHECK PROGRAM EXAMPLES WORK
# CHECK is one of: core, wired, wireless, prefix, size200, same-bytes. WORK is a scratch folder
# shared by the checks (core builds the Arduino core into WORK/core once). HOST_CXX names the
# build machine's C++ compiler for same-bytes.
set -uo pipefail

CHECK=$1
PROGRAM=$2
EXAMPLES=$3
WORK=$4
HERE=$(cd "$(dirname "$0")" && pwd)
AVR_BUILD="$HERE/avr_build.sh"
CORE="$WORK/core"
HOST_CXX=${HOST_CXX:-c++}
BAUD=115200
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

motions() {
  find "$EXAMPLES" -maxdepth 1 -type f -iname '*msf' | LC_ALL=C sort
}

# Wraps the window's text (declarations, an empty line, the statements) into setup() and loop()
# as a user pastes it: everything before the last empty line at file scope, the rest in loop().
wrap_fragments() {
  perl -0777 -e '
    my ($baud, @files) = @ARGV;
    my ($declarations, $statements) = ("", "");
    for my $file (@files) {
      open(my $in, "<:raw", $file) or die "$file: $!";
      local $/; my $text = <$in>;
      my $split = rindex($text, "\r\n\r\n");
      die "$file: no empty line before the statements\n" if $split < 0;
      $declarations .= substr($text, 0, $split) . "\r\n";
      $statements .= substr($text, $split + 4);
    }
    print $declarations, "\r\nvoid setup() {\r\n  Serial.begin($baud);\r\n}\r\n",
          "\r\nvoid loop() {\r\n", $statements, "}\r\n";
  ' "$@"
}

convert() {
  "$PROGRAM" convert "$@"
}

avr_compile() {
  local sketch=$1
  "$AVR_BUILD" sketch "$CORE" "$sketch" "${sketch%.ino}.elf"
}

# Every example motion in one mode: the window's text wrapped by hand, --sketch, --flash as a
# fragment and as a whole sketch, each built for the ATmega328P.
check_mode() {
  local mode_flag=$1 out="$WORK/$CHECK"
  mkdir -p "$out"
  local count=0 motion name
  while IFS= read -r motion; do
    name=$(basename "$motion")
    name=${name%.*}
    count=$((count + 1))
    convert $mode_flag "$motion" > "$out/$name.txt" || { fail "$name: convert"; continue; }
    wrap_fragments $BAUD "$out/$name.txt" > "$out/$name-window.ino"
    convert $mode_flag --flash "$motion" > "$out/$name-flash.txt" || { fail "$name: --flash"; continue; }
    wrap_fragments $BAUD "$out/$name-flash.txt" > "$out/$name-flash-fragment.ino"
    convert $mode_flag --sketch --baud $BAUD "$motion" > "$out/$name-sketch.ino" ||
      fail "$name: --sketch"
    convert $mode_flag --sketch --baud $BAUD --flash "$motion" > "$out/$name-sketch-flash.ino" ||
      fail "$name: --sketch --flash"
    local sketch
    for sketch in "$out/$name"-*.ino; do
      avr_compile "$sketch" || fail "$(basename "$sketch") does not build"
    done
  done < <(motions)
  [ "$count" -gt 0 ] || fail "no motion files in $EXAMPLES"
  # A channel value that does not fit a byte (0 + -5) must stop the build, as -w would not.
  printf '0+-5\r\n' | convert $mode_flag --no-robot --sketch --baud $BAUD - > "$out/negative.ino" ||
    fail "negative: convert"
  if avr_compile "$out/negative.ino" 2> "$out/negative.log"; then
    fail "a value of -5 in a byte table built; the compile check cannot see such values"
  elif ! grep -q 'narrowing' "$out/negative.log"; then
    fail "the value of -5 failed for another reason than narrowing"
    cat "$out/negative.log" >&2
  fi
}

# Two motions in one sketch: with distinct prefixes they build; without, their names clash.
check_prefix() {
  local out="$WORK/prefix" first second
  mkdir -p "$out"
  first=$(motions | sed -n 1p)
  second=$(motions | sed -n 2p)
  if [ -z "$second" ]; then
    fail "need two motion files in $EXAMPLES"
    return
  fi
  local variant
  for variant in "" "--wireless" "--flash" "--wireless --flash"; do
    local tag=${variant// /}
    tag=${tag//--/}
    convert $variant --prefix first_ "$first" > "$out/first$tag.txt" || fail "prefix first $variant"
    convert $variant --prefix second_ "$second" > "$out/second$tag.txt" ||
      fail "prefix second $variant"
    wrap_fragments $BAUD "$out/first$tag.txt" "$out/second$tag.txt" > "$out/both$tag.ino"
    avr_compile "$out/both$tag.ino" || fail "two prefixed motions ($variant) do not build"
  done
  convert "$first" > "$out/plain-first.txt" && convert "$second" > "$out/plain-second.txt" ||
    fail "convert without prefix"
  wrap_fragments $BAUD "$out/plain-first.txt" "$out/plain-second.txt" > "$out/clash.ino"
  if avr_compile "$out/clash.ino" 2> "$out/clash.log"; then
    fail "two unprefixed motions built in one sketch; the compile check cannot see errors"
  elif ! grep -q 'redefinition' "$out/clash.log"; then
    fail "two unprefixed motions failed for another reason than the clashing names"
    cat "$out/clash.log" >&2
  fi
}

# A motion of 200 poses, each moving every channel.
write_long_motion() {
  local pose channel line
  printf ';long\r\nS30\r\n'
  for ((pose = 0; pose < 200; pose++)); do
    line=""
    for ((channel = 0; channel < 20; channel++)); do
      line+="$channel+$(((pose * 7 + channel * 3) % 60)),"
    done
    printf '%s\r\n' "${line%,}"
  done
  printf 'E\r\n'
}

# The RAM and flash figures of an Uno (ATmega328P with its boot loader).
UNO_RAM=2048
UNO_FLASH=32256

check_size200() {
  local out="$WORK/size200"
  mkdir -p "$out"
  write_long_motion > "$out/long.msf"
  convert --no-robot --sketch --baud $BAUD - < "$out/long.msf" > "$out/ram.ino" || fail "convert"
  convert --no-robot --sketch --baud $BAUD --flash - < "$out/long.msf" > "$out/flash.ino" ||
    fail "convert --flash"
  printf 'void setup() {\r\n  Serial.begin(%s);\r\n}\r\n\r\nvoid loop() {\r\n' $BAUD > "$out/empty.ino"
  printf '  Serial.write(static_cast<byte>(0));\r\n  delay(1);\r\n}\r\n' >> "$out/empty.ino"
  # In RAM the tables overflow the board's memory, which the linker refuses; measure it anyway.
  if avr_compile "$out/ram.ino" 2> "$out/ram.log"; then
    fail "200 poses in RAM linked for an Uno"
  elif ! grep -q "not within region .data'" "$out/ram.log"; then
    fail "200 poses in RAM failed for another reason than the RAM"
    cat "$out/ram.log" >&2
  fi
  "$AVR_BUILD" oversized "$CORE" "$out/ram.ino" "$out/ram.elf" || true
  local sketch
  for sketch in flash empty; do
    avr_compile "$out/$sketch.ino" || fail "$sketch.ino does not build"
  done
  read -r ram_flash ram_ram < <("$AVR_BUILD" size "$out/ram.elf")
  read -r flash_flash flash_ram < <("$AVR_BUILD" size "$out/flash.elf")
  read -r empty_flash empty_ram < <("$AVR_BUILD" size "$out/empty.elf")
  echo "tables in RAM:   flash $ram_flash B, RAM $ram_ram B"
  echo "tables in flash: flash $flash_flash B, RAM $flash_ram B"
  echo "empty sketch:    flash $empty_flash B, RAM $empty_ram B"
  [ "$ram_ram" -gt $UNO_RAM ] || fail "200 poses in RAM need $ram_ram B, yet should not fit $UNO_RAM B"
  [ "$flash_ram" -le $UNO_RAM ] || fail "with --flash 200 poses still need $flash_ram B of RAM"
  [ "$flash_flash" -le $UNO_FLASH ] || fail "with --flash 200 poses need $flash_flash B of flash"
  # The RAM the tables take is exactly what the sketch adds to an empty one: 200 rows of 27, as
  # `check` reports for the motion.
  mkdir -p "$out/robot"
  find "$EXAMPLES" -maxdepth 1 -type f -iname '*ini' -exec cp {} "$out/robot/" \;
  cp "$out/long.msf" "$out/robot/"
  local tables
  tables=$("$PROGRAM" check "$out/robot" | sed -n 's/^long.msf: .*有線 \([0-9]*\) B.*/\1/p')
  [ "$tables" = $((200 * 27)) ] || fail "check reports '$tables' B of tables for 200 poses"
  [ $((ram_ram - empty_ram)) -eq $tables ] ||
    fail "the tables add $((ram_ram - empty_ram)) B of RAM, expected $tables"
  [ $((flash_ram - empty_ram)) -eq 0 ] ||
    fail "with --flash the sketch adds $((flash_ram - empty_ram)) B of RAM, expected 0"
}

host_run() {
  local sketch=$1
  "$HOST_CXX" -std=c++17 -Wall -Wextra -Werror -I"$HERE/arduino_host" -x c++ -include Arduino.h \
    "$sketch" -x none "$HERE/arduino_host/recording_serial.cpp" -o "${sketch%.ino}.host" &&
    "${sketch%.ino}.host" > "${sketch%.ino}.sent"
}

# What each variant sends and waits, recorded on the build machine, must be identical.
check_same_bytes() {
  local out="$WORK/same-bytes"
  mkdir -p "$out"
  write_long_motion > "$out/long.msf"
  local motion mode_flag name
  while IFS= read -r motion; do
    for mode_flag in "" "--wireless"; do
      name=$(basename "$motion")
      name="${name%.*}${mode_flag:+-wireless}"
      local robot=()
      [ "$motion" = "$out/long.msf" ] && robot=(--no-robot)
      convert "${robot[@]}" $mode_flag "$motion" > "$out/$name.txt" || { fail "$name: convert"; continue; }
      convert "${robot[@]}" $mode_flag --flash "$motion" > "$out/$name-flash.txt" ||
        fail "$name: --flash"
      convert "${robot[@]}" $mode_flag --sketch --baud 9600 "$motion" > "$out/$name-sketch.ino" ||
        fail "$name: --sketch"
      convert "${robot[@]}" $mode_flag --sketch --baud 9600 --flash "$motion" \
        > "$out/$name-sketch-flash.ino" || fail "$name: --sketch --flash"
      wrap_fragments 9600 "$out/$name.txt" > "$out/$name-window.ino"
      wrap_fragments 9600 "$out/$name-flash.txt" > "$out/$name-flash.ino"
      local variant
      for variant in window flash sketch sketch-flash; do
        host_run "$out/$name-$variant.ino" || fail "$name-$variant does not run on the host"
      done
      # Every frame the text sends: 26 bytes a pose, 8 a digital line, 13 for each header.
      local poses digitals headers expected sent
      poses=$(grep -c 'Serial.write(Datas\[' "$out/$name.txt")
      digitals=$(grep -c 'Serial.write(DGDatas\[' "$out/$name.txt")
      headers=$(grep -c 'Serial.write(\(DG\)\?m[012],13' "$out/$name.txt")
      expected=$((poses * 26 + digitals * 8 + headers * 13))
      sent=$(grep -c '^byte ' "$out/$name-window.sent")
      [ "$expected" -gt 0 ] && [ "$sent" -eq "$expected" ] ||
        fail "$name: the window's text sent $sent bytes, expected $expected"
      for variant in flash sketch sketch-flash; do
        cmp -s "$out/$name-window.sent" "$out/$name-$variant.sent" ||
          fail "$name: $variant sends other bytes or delays than the window's text"
      done
    done
  done < <(motions; echo "$out/long.msf")
}

case $CHECK in
  core) "$AVR_BUILD" core "$CORE" || fail "the Arduino core does not build" ;;
  wired) check_mode "" ;;
  wireless) check_mode "--wireless" ;;
  prefix) check_prefix ;;
  size200) check_size200 ;;
  same-bytes) check_same_bytes ;;
  *) echo "unknown check: $CHECK" >&2; exit 2 ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "ok"
