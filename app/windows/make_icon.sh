#!/bin/sh
# Draws kanbelogen.ico, the programs' Windows icon, from ui/icons/kanbelogen.svg at the sizes
# Windows shows (Explorer, the task bar, the title bar at every scale). Run from the checkout after
# changing the drawing; needs rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -eu
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 20 24 32 40 48 64 256; do
  rsvg-convert -w "$size" -h "$size" "$here/../../ui/icons/kanbelogen.svg" -o "$work/$size.png"
done
icotool --create --output="$here/kanbelogen.ico" \
  "$work/16.png" "$work/20.png" "$work/24.png" "$work/32.png" "$work/40.png" "$work/48.png" \
  "$work/64.png" --raw="$work/256.png"
