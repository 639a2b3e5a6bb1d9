#!/bin/sh
# The board side of the Windows build as on Windows, under Wine without Z:, against the Linux
# build's bytes: the programs from the ZIP in C:\Kanbelogen, the Arduino IDE's folder laid out
# in %LOCALAPPDATA%\Arduino15 from Debian's core (its avr-gcc programs are tool_relay.exe, which
# has Debian's run them; its avrdude the one cross-built from Debian's sources), and COM5 a
# pseudo-terminal.
#   boards and check --board uno: the same bytes as the Linux build's;
#   play --port COM5: the same bytes, each burst within 40 ms of the Linux build's;
#   upload --board uno --port COM5: the simulated Uno's flash afterwards the same as after the
#   Linux build's upload.
#
#   board_without_z_test.sh ZIP RELAY AVRDUDE NATIVE_BUILD EXAMPLES LOCALES SCRATCH
set -eu
zip=$1 relay=$2 avrdude=$3 native=$4 examples=$5 locales=$6 scratch=$7
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_without_z.sh"
core=/usr/share/arduino/hardware/arduino/avr
bootloader=$core/bootloaders/optiboot/optiboot_atmega328.hex
host_cxx=${HOST_CXX:-c++}

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
"$host_cxx" -O1 -std=c++17 -o relay_server "$here/tool_relay_server.cpp"
"$host_cxx" -O1 -std=c++17 -o serial_recorder "$here/serial_recorder.cpp"

new_prefix_without_z "$scratch" "$locales"
trap 'end_prefix; [ -n "${relay_pid:-}" ] && kill "$relay_pid" 2>/dev/null; true' EXIT

# The Arduino IDE's folder, as its board manager lays it out.
version=$(sed -n 's/^version=//p' "$core/platform.txt" | head -n 1)
ide="$LOCAL_APP_DATA/Arduino15/packages/arduino"
mkdir -p "$ide/hardware/avr" "$ide/tools/avr-gcc/7.3.0-atmel3.6.1-arduino7/bin" \
  "$ide/tools/avrdude/7.1/bin" "$ide/tools/avrdude/7.1/etc"
cp -rL "$core" "$ide/hardware/avr/$version"
for tool in avr-gcc avr-g++ avr-gcc-ar avr-size avr-objcopy; do
  cp "$relay" "$ide/tools/avr-gcc/7.3.0-atmel3.6.1-arduino7/bin/$tool.exe"
done
cp "$avrdude/bin/avrdude.exe" "$ide/tools/avrdude/7.1/bin/"
cp "$avrdude/etc/avrdude.conf" "$ide/tools/avrdude/7.1/etc/"

# The programs, from the ZIP; the robot folder under a Japanese name in C:\work.
cmake -E chdir "$WINEPREFIX/drive_c" cmake -E tar xf "$zip"
program='C:\Kanbelogen\bin\kanbelogen.exe'
work="$WINEPREFIX/drive_c/work"
mkdir -p "$work/ロボット"
cp "$examples"/* "$work/ロボット/"
cd "$work"
# The Linux build reads Debian's core alone: no IDE folder in its home.
mkdir -p "$scratch/home"
linux() { HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home/.cache" "$native/app/kanbelogen" "$@"; }

same() {  # NAME: the Windows and the Linux outputs of NAME are the same bytes
  if ! cmp -s "$scratch/$1.windows" "$scratch/$1.linux"; then
    echo "$1: the Windows build printed otherwise than the Linux build" >&2
    diff "$scratch/$1.windows" "$scratch/$1.linux" | head -n 20 >&2 || true
    exit 1
  fi
  echo "same: $1 ($(wc -c < "$scratch/$1.linux") bytes)"
}

wine "$program" boards > "$scratch/boards.windows" 2> "$scratch/core.windows"
linux boards > "$scratch/boards.linux"
same boards
grep -q 'arduino:avr:uno' "$scratch/boards.linux"
# Each names the core it read: the Windows build the IDE's.
grep -q "^コア: .*/Arduino15/packages/arduino/hardware/avr/$version (" "$scratch/core.windows" || {
  echo "boards did not name the IDE's core:" >&2; cat "$scratch/core.windows" >&2; exit 1; }

windows_status=0
linux_status=0
wine "$program" check --board uno ロボット > "$scratch/check.raw.windows" 2>&1 || windows_status=$?
linux check --board uno ロボット > "$scratch/check.raw.linux" 2>&1 || linux_status=$?
# The line that names the core differs by its folder alone.
for who in windows linux; do
  grep -v '^コア: ' "$scratch/check.raw.$who" > "$scratch/check.$who" || true
done
same check
[ "$windows_status" = "$linux_status" ] || { echo "check exited $windows_status, not $linux_status" >&2; exit 1; }

# COM5 is whatever pseudo-terminal the link names when the port is opened.
link="$scratch/com5"
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$link" /f >/dev/null 2>&1
wineserver --kill
wineserver --wait
# Its own wineserver again, whose output (it dumps its objects when it ends) no log needs.
wineserver --persistent=60 </dev/null >/dev/null 2>&1

play() {  # WHO: plays walk.msf on the port and records what arrives
  "$scratch/serial_recorder" record "$link" "$scratch/play.$1" "$scratch/times.$1" 60 \
    > "$scratch/recorder.$1.log" 2>&1 &
  recorder=$!
  while [ ! -L "$link" ]; do sleep 0.1; done
  if [ "$1" = windows ]; then
    wine "$program" play --port COM5 --baud 115200 ロボット/walk.msf > "$scratch/play.$1.log" 2>&1
  else
    linux play --port "$link" --baud 115200 ロボット/walk.msf > "$scratch/play.$1.log" 2>&1
  fi
  wait "$recorder"
}
play linux
play windows
"$scratch/serial_recorder" compare "$scratch/play.linux" "$scratch/times.linux" \
  "$scratch/play.windows" "$scratch/times.windows" 40

# The upload: the core and the sketch built with the IDE's avr-gcc (the relay), written with its
# avrdude through the boot loader of a simulated Uno.
"$scratch/relay_server" "$scratch/relay.port" "$scratch/relay.log" &
relay_pid=$!
while [ ! -s "$scratch/relay.port" ]; do sleep 0.1; done
export KANBELOGEN_TOOL_RELAY_PORT="$(cat "$scratch/relay.port")"

upload() {  # WHO
  rm -f "$link"
  "$native/simulator/simulated_board" --bootloader "$bootloader" --flash-dump "$scratch/flash.$1" \
    --port-link "$link" --seconds 300 > "$scratch/board.$1.log" 2>&1 &
  board=$!
  while [ ! -L "$link" ]; do sleep 0.1; done
  if [ "$1" = windows ]; then
    wine "$program" upload --board uno --port COM5 --baud 115200 ロボット/walk.msf \
      > "$scratch/upload.$1.log" 2>&1
  else
    linux upload --board uno --port "$link" --baud 115200 ロボット/walk.msf \
      > "$scratch/upload.$1.log" 2>&1
  fi
  wait "$board"
  echo "upload ($1):"
  sed 's/^/  /' "$scratch/upload.$1.log"
}
upload linux
upload windows
# The build ran the IDE's programs, never Debian's directly.
grep -q '^avr-g++ ' "$scratch/relay.log"
if ! cmp -s "$scratch/flash.windows" "$scratch/flash.linux"; then
  echo "the simulated Uno's flash differs after the Windows build's upload" >&2
  exit 1
fi
echo "same: the simulated Uno's flash ($(wc -c < "$scratch/flash.linux") bytes)"
