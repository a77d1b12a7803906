#!/usr/bin/env bash
# Builds the x64 Kelvane.exe and starts it under Wine: on the user's display
# when there is one, otherwise on a virtual display, where a screenshot of the
# Launcher is saved and its path printed.
#   tools/run-kelvane.sh [--demo [swd1|swd2|swd2w|swd3|swd3w|swd4|swd4w|swd5|swdhc|swdcf]]
# --demo starts a stand-in for the game named (轩辕剑壹 when none is) beside
# it, a DOSBox running it for the DOS games, so that the Launcher's detection
# and that game's trainer have something to attach to for an hour.
set -euo pipefail
cd "$(dirname "$0")/.."

demo_exe=""
demo_scenario=""
if [ "${1:-}" = "--demo" ]; then
  demo=${2:-swd1}
  case "$demo" in
    swd1 | swd2 | swd2w) demo_exe=dosbox.exe demo_scenario=tests/e2e/scenarios/$demo-in-dosbox.scenario ;;
    swd3 | swd3w) demo_exe=swd3.exe demo_scenario=tests/e2e/scenarios/$demo.scenario ;;
    swd4 | swd4w | swd5 | swdhc | swdcf) demo_exe=$demo.exe demo_scenario=tests/e2e/scenarios/$demo.scenario ;;
    *) echo "no demo for '$demo'; there are swd1, swd2, swd2w, swd3, swd3w, swd4, swd4w, swd5, swdhc and swdcf" >&2; exit 2 ;;
  esac
fi

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb imagemagick \
  fonts-wqy-microhei xdotool

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane standin

export KELVANE_DEMO_EXE=$demo_exe KELVANE_DEMO_SCENARIO=$demo_scenario KELVANE_SHOT
KELVANE_SHOT=$(realpath build)/launcher.png
exec tests/e2e/with-wine-display.sh build/win64 bash -c '
  if [ -n "$KELVANE_DEMO_EXE" ]; then
    mkdir -p build/win64/demo
    cp build/win64/tests/e2e/standin.exe "build/win64/demo/$KELVANE_DEMO_EXE"
    wine "build/win64/demo/$KELVANE_DEMO_EXE" "$KELVANE_DEMO_SCENARIO" &
  fi
  if [ -z "$KELVANE_VIRTUAL_DISPLAY" ]; then
    exec wine build/win64/src/app/Kelvane.exe
  fi
  wine build/win64/src/app/Kelvane.exe &
  sleep 6
  import -window root "$KELVANE_SHOT"
  echo "Kelvane ran on a virtual display (there is none here); screenshot of the Launcher: $KELVANE_SHOT"'
