#!/usr/bin/env bash
# Draws the program's icon, src/app/Kelvane.ico: a sword across a dark round
# badge with a gold rim, at the sizes Windows asks for (48, 32 and 16 pixels).
# The icon is committed; run this only to change it.
#   tools/make-icon.sh [output]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-src/app/Kelvane.ico}

convert -size 256x256 xc:none \
  -fill '#1d2333' -stroke '#c9a227' -strokewidth 14 -draw 'circle 128,128 128,10' \
  \( -size 256x256 xc:none -background none -stroke none \
     -fill '#e8ecf2' -draw 'polygon 128,22 150,58 150,170 106,170 106,58' \
     -fill '#9aa4b4' -draw 'polygon 128,22 128,170 106,170 106,58' \
     -fill '#c9a227' -draw 'roundrectangle 72,168 184,186 7,7' \
     -fill '#8a4322' -draw 'rectangle 119,186 137,222' \
     -fill '#c9a227' -draw 'circle 128,232 128,220' \
     -rotate 45 -gravity center -extent 256x256 +repage \) \
  -gravity center -compose over -composite \
  -define icon:auto-resize=48,32,16 "$out"
