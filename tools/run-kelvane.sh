#!/usr/bin/env bash
# Builds the x64 Kelvane.exe and starts it under Wine: on the user's display
# when there is one, otherwise on a virtual display, where a screenshot of the
# Launcher is saved and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb imagemagick \
  fonts-wqy-microhei

cmake --preset win64 >/dev/null
cmake --build --preset win64
exe=build/win64/src/app/Kelvane.exe
if [ ! -f "$exe" ]; then
  echo "There is no Kelvane.exe yet: the Windows build holds the memory and lookup layers and their tests so far."
  exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
  exec tests/e2e/with-wine-display.sh build/win64 wine "$exe"
fi
shot=$(realpath build)/launcher.png
tests/e2e/with-wine-display.sh build/win64 bash -c '
  wine "$1" & sleep 5
  import -window root "$2"
  echo "Kelvane runs on a virtual display; screenshot of the Launcher: $2"
  wait' _ "$exe" "$shot"
