#!/bin/sh
# Cross-builds the Qt modules the window program needs for 64-bit Windows, from Debian's own
# sources of the Qt that this machine has (qt6-base, qt6-serialport), with Debian's MinGW-w64 and
# this machine's Qt host tools (moc, rcc, uic: qt6-base-dev-tools), into a cache folder that is
# kept outside the checkout and reused as long as Qt's and the toolchain's versions are the same.
#
#   qt.sh [CACHE_ROOT]     (default: $XDG_CACHE_HOME/kanbelogen or ~/.cache/kanbelogen)
#
# Prints the installed Qt's folder on standard output. Built: Core, Gui, Widgets, Test, the
# Windows platform plugin, the offscreen platform plugin for the tests, and Serial Port. Left
# out: everything else qtbase holds (network, SQL, D-Bus, printing, XML, concurrency), the tablet
# events (Debian's source leaves out the header they need) and Qt Svg, whose source Debian does
# not serve for this version.
set -eu
# Progress goes to standard error; standard output gets the folder alone.
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/.." && pwd)
. "$here/common.sh"

host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
key="qt-$host_qt-$toolchain_id"
prefix="$root/windows-qt/$key"

if [ -f "$prefix/.complete" ]; then
  echo "Qt for Windows is cached: $prefix" >&2
  echo "$prefix" >&3
  exit 0
fi

work="$root/windows-qt/work-$key"
mkdir -p "$work" "$prefix"
qtbase=$(debian_source qt6-base "$host_qt")
# qt6-serialport has its own Debian revision of the same Qt version.
qtserialport=$(debian_source qt6-serialport "$(dpkg-query -W -f='${Version}' qt6-serialport-dev)")

toolchain="$source_root/cmake/toolchains/mingw-w64-x86_64.cmake"
common="-G Ninja -DCMAKE_TOOLCHAIN_FILE=$toolchain -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=$prefix -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF"

# Each module once: a module whose stamp is there was built and installed whole; one broken off
# is built again from the start.
build_module() {  # NAME SOURCE [CMAKE_ARGUMENT...]
  name=$1
  source=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  started=$(date +%s)
  rm -rf "${work:?}/$name"
  # shellcheck disable=SC2086
  cmake -S "$source" -B "$work/$name" $common "$@"
  cmake --build "$work/$name" -j "$jobs"
  cmake --install "$work/$name"
  echo "$name: $(($(date +%s) - started)) s with $jobs jobs" > "$prefix/.built-$name"
}

build_module qtbase "$qtbase" \
  -DBUILD_SHARED_LIBS=ON \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_opengl=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON \
  -DFEATURE_system_zlib=OFF
build_module qtserialport "$qtserialport" -DKANBELOGEN_WINDOWS_QT="$prefix"

# The licences the libraries come under, shipped with them.
mkdir -p "$prefix/LICENSES"
cp "$qtbase"/LICENSES/*.txt "$prefix/LICENSES/"
cp "$qtbase/debian/copyright" "$prefix/LICENSES/debian-copyright-qt6-base.txt"
cp "$qtserialport/debian/copyright" \
  "$prefix/LICENSES/debian-copyright-qt6-serialport.txt"

cat "$prefix"/.built-* > "$prefix/.complete"
echo "$(du -sh "$prefix" | cut -f1) installed" >> "$prefix/.complete"
rm -rf "$work"
cat "$prefix/.complete" >&2
echo "$prefix" >&3
