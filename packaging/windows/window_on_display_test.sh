#!/bin/sh
# The window program as a Windows user sees it: under Wine, in a Wine desktop on Xvfb (Wine draws
# the Windows frame), with Qt's Windows platform plugin, the example robot folder taken in and its
# first motion converted. Takes a picture of the desktop and checks that the window showed with
# its title and drew on its area.
#
#   window_on_display_test.sh WINDOW_PROGRAM RUNTIME EXAMPLES LOCALES SCRATCH PICTURE
#
# RUNTIME holds bin/ (Qt's libraries, MinGW's runtime) and plugins/ (packaging/windows); LOCALES the
# compiled ja_JP.UTF-8 locale of the build's Wine prefix. Needs wine, xvfb-run, xdotool and
# ImageMagick's import.
set -eu
program=$1 runtime=$2 examples=$3 locales=$4 scratch=$5 picture=$6

rm -rf "$scratch"
mkdir -p "$scratch"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export LOCPATH="$locales" LC_ALL=ja_JP.UTF-8
unset WAYLAND_DISPLAY
# Wine gives its programs WINEQT_ variables as QT_ ones (and keeps Linux's QT_ ones from them).
export WINEPATH="Z:$runtime/bin" WINEQT_PLUGIN_PATH="Z:$runtime/plugins"
# The robot folder under a Japanese name, as users have them.
mkdir -p "$scratch/ロボット"
cp "$examples"/* "$scratch/ロボット/"

cat > "$scratch/session.sh" <<'SESSION'
set -eu
wineboot --init >/dev/null 2>&1
wine explorer /desktop=Kanbelogen,1000x700 "$PROGRAM" "Z:$SCRATCH/ロボット" >"$SCRATCH/window.log" 2>&1 &
window=""
for attempt in $(seq 1 60); do
  window=$(xdotool search --name '^Kanbelo Arduino Converter$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 1
done
if [ -z "$window" ]; then
  echo "the window did not show within 60 s" >&2
  cat "$SCRATCH/window.log" >&2
  exit 1
fi
# The first motion is loaded: convert it in wired mode (Ctrl+1), as a user would.
sleep 3
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+1
sleep 2
import -window root "$PICTURE"
wineserver --kill
SESSION
PROGRAM="Z:$program" SCRATCH="$scratch" PICTURE="$picture" \
  xvfb-run --auto-servernum --server-args="-screen 0 1000x700x24" sh "$scratch/session.sh"

# The picture is the desktop with the window on it: more than a few colours (a blank or black
# screen has one or two).
colours=$(identify -format '%k' "$picture")
echo "picture $picture: $colours colours"
[ "$colours" -gt 50 ]
