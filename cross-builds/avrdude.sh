#!/bin/sh
# Cross-builds avrdude for 64-bit Windows from Debian's own source of the avrdude that this
# machine has, with Debian's MinGW-w64, into a cache folder outside the checkout that is reused
# as long as avrdude's and the toolchain's versions are the same. Serial programmers only: no
# USB, FTDI or HID libraries are built for Windows here, and none is needed to write a board
# through its boot loader.
#
#   avrdude.sh [CACHE_ROOT]     (default: $XDG_CACHE_HOME/kanbelogen or ~/.cache/kanbelogen)
#
# Prints the folder on standard output: bin/avrdude.exe and etc/avrdude.conf, as the Arduino IDE
# lays out its avrdude. Needs flex and bison.
set -eu
# Progress goes to standard error; standard output gets the folder alone.
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/.." && pwd)
. "$here/common.sh"

version=$(dpkg-query -W -f='${Version}' avrdude)
prefix="$root/windows-avrdude/avrdude-$version-$toolchain_id"

if [ -f "$prefix/.complete" ]; then
  echo "avrdude for Windows is cached: $prefix" >&2
  echo "$prefix" >&3
  exit 0
fi

source=$(debian_source avrdude "$version")

work="$root/windows-avrdude/work-avrdude-$version-$toolchain_id"
rm -rf "$work" "$prefix"
started=$(date +%s)
cmake -S "$source" -B "$work" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_root/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_DOC=OFF -DHAVE_LINUXGPIO=OFF -DHAVE_LINUXSPI=OFF \
  -DHAVE_PARPORT=OFF -DUSE_EXTERNAL_LIBS=OFF
cmake --build "$work" -j "$jobs" --target avrdude conf
mkdir -p "$prefix/bin" "$prefix/etc"
cp "$work/src/avrdude.exe" "$prefix/bin/"
cp "$work/src/avrdude.conf" "$prefix/etc/"
cp "$source/COPYING" "$prefix/COPYING"
echo "avrdude $version: $(($(date +%s) - started)) s with $jobs jobs" > "$prefix/.complete"
rm -rf "$work"
cat "$prefix/.complete" >&2
echo "$prefix" >&3
