#!/bin/sh
# The installer as a Windows user runs it, under Wine without Z:: installed silently, the
# installed program converting the example robot folder byte for byte as the Linux build does
# and drawing a chart with the installed Qt, and uninstalled silently, leaving no file or
# registry entry behind.
#
#   installer_test.sh SETUP VERSION NATIVE_PROGRAM EXAMPLES LOCALES SCRATCH
set -eu
setup=$1 version=$2 native=$3 examples=$4 locales=$5 scratch=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_without_z.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
new_prefix_without_z "$scratch" "$locales"
trap end_prefix EXIT
c="$WINEPREFIX/drive_c"
mkdir -p "$c/setup" "$c/work/ロボット"
cp "$setup" "$c/setup/"
cp "$examples"/* "$c/work/ロボット/"

fail() { echo "$*" >&2; exit 1; }
# What the user's files and the registry hold, apart from Wine's own bookkeeping.
snapshot() {
  (cd "$c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort)
  for key in 'HKCU\Software\Classes' 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
             'HKCU\Software\Kanbelogen'; do
    wine reg query "$key" /s 2>/dev/null | tr -d '\r' || true
  done
}
snapshot > "$scratch/before.txt"

wine "C:\\setup\\$(basename "$setup")" /S || fail "the silent install failed"
wineserver --wait
installed="$LOCAL_APP_DATA/Programs/Kanbelogen"
for file in bin/kanbelogen.exe bin/kanbelogen-window.exe bin/Qt6Core.dll bin/Qt6Widgets.dll \
            bin/Qt6SerialPort.dll bin/platforms/qwindows.dll licenses/Kanbelogen.txt \
            licenses/Qt/LGPL-3.0-only.txt uninstall.exe; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$USER_HOME/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kanbelogen.lnk" ] ||
  fail "no Start menu entry"
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kanbelogen'
query() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
[ "$(query "$entry" DisplayVersion)" = "$version" ] || fail "Apps & features: no version $version"
[ "$(query "$entry" DisplayName)" = "Kanbelogen" ] || fail "Apps & features: no name"
query "$entry" UninstallString | grep -q 'uninstall.exe' || fail "Apps & features: no uninstaller"
open=$(wine reg query 'HKCU\Software\Classes\Kanbelogen.Motion\shell\open\command' /ve 2>/dev/null | tr -d '\r')
printf '%s\n' "$open" | grep -q 'kanbelogen-window.exe" "%1"' || fail ".msf files do not open with Kanbelogen: $open"
wine reg query 'HKCU\Software\Classes\.msf\OpenWithProgids' /v Kanbelogen.Motion >/dev/null 2>&1 ||
  fail ".msf files do not offer Kanbelogen"
echo "installed: programs, Qt, licences, Start menu, .msf association, Apps & features $version"

# The installed program, with nothing of the build's around it, against the Linux build.
cd "$c/work"
program="C:\\users\\$(basename "$USER_HOME")\\AppData\\Local\\Programs\\Kanbelogen\\bin\\kanbelogen.exe"
for motion in ロボット/*.msf; do
  for mode in "" --wireless; do
    # shellcheck disable=SC2086
    wine "$program" convert $mode "$motion" > "$scratch/windows.txt" 2>&1 || true
    # shellcheck disable=SC2086
    "$native" convert $mode "$motion" > "$scratch/linux.txt" 2>&1 || true
    cmp -s "$scratch/windows.txt" "$scratch/linux.txt" ||
      fail "the installed program converts $motion $mode otherwise than the Linux build"
    echo "same: convert $mode $motion"
  done
done
# The chart goes through the window program and the installed Qt.
wine "$program" timing --png chart.png ロボット/bow.msf > /dev/null
[ "$(head -c 8 chart.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "timing --png wrote no PNG"
rm chart.png
echo "installed program drew a PNG chart"
cd "$scratch"

wine "$installed/uninstall.exe" /S || fail "the silent uninstall failed"
# The uninstaller runs from a copy of itself, which ends after the program has returned.
wineserver --wait
for attempt in $(seq 1 60); do
  [ -e "$installed" ] || break
  sleep 1
done
snapshot > "$scratch/after.txt"
if ! cmp -s "$scratch/before.txt" "$scratch/after.txt"; then
  diff "$scratch/before.txt" "$scratch/after.txt" >&2 || true
  fail "the uninstaller left something behind"
fi
echo "uninstalled: nothing left behind"
