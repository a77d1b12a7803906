#!/usr/bin/env bash
# Builds the x64 Kelvane.exe and starts it under Wine: on the user's display
# when there is one, otherwise on a virtual display, where a screenshot of the
# Launcher is saved and its path printed.
#   tools/run-kelvane.sh [--demo [swd1|swd2|swd2w]]
# --demo starts a stand-in DOSBox running the DOS game named (轩辕剑壹 when
# none is) beside it, so that the Launcher's detection and that game's
# trainer have something to attach to.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=""
if [ "${1:-}" = "--demo" ]; then
  demo=${2:-swd1}
  case "$demo" in
    swd1 | swd2 | swd2w) ;;
    *) echo "no demo for '$demo'; there are swd1, swd2 and swd2w" >&2; exit 2 ;;
  esac
fi

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb imagemagick \
  fonts-wqy-microhei xdotool

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane standin

export KELVANE_DEMO=$demo KELVANE_SHOT
KELVANE_SHOT=$(realpath build)/launcher.png
exec tests/e2e/with-wine-display.sh build/win64 bash -c '
  if [ -n "$KELVANE_DEMO" ]; then
    mkdir -p build/win64/demo
    cp build/win64/tests/e2e/standin.exe build/win64/demo/dosbox.exe
    wine build/win64/demo/dosbox.exe "tests/e2e/scenarios/$KELVANE_DEMO-in-dosbox.scenario" &
  fi
  if [ -z "$KELVANE_VIRTUAL_DISPLAY" ]; then
    exec wine build/win64/src/app/Kelvane.exe
  fi
  wine build/win64/src/app/Kelvane.exe &
  sleep 6
  import -window root "$KELVANE_SHOT"
  echo "Kelvane ran on a virtual display (there is none here); screenshot of the Launcher: $KELVANE_SHOT"'
