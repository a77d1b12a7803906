#!/usr/bin/env bash
# Runs a command with a Wine prefix kept in the build folder and, when there is
# no display, on a virtual X display of its own that is stopped afterwards.
#   tests/e2e/with-wine-display.sh <build dir> <command...>
set -euo pipefail

build_dir=$(realpath "$1")
shift

export WINEPREFIX="$build_dir/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# Wine asks to install Mono and Gecko on a fresh prefix; the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
stop_display() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop_display EXIT

if [ "${KELVANE_OWN_DISPLAY:-}" = 1 ] || [ -z "${DISPLAY:-}" ]; then
  display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  export DISPLAY=":$display"
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix in $WINEPREFIX (once)"
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi

"$@"
