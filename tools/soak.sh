#!/usr/bin/env bash
# The soak: the x64 Kelvane.exe under Wine with the SWD3W trainer open and its
# walking speed on (a write into the game every second), while a stand-in of
# the game is killed and another started in its place, the given number of
# times. Every other stand-in holds a release the trainer refuses, its memory
# filled with a canary that no write may touch. Prints Kelvane's handles and
# memory at the first, middle and last round (and every 50th), every
# round-trip to the trainer's window of 100 ms or longer, and the longest.
#   tools/soak.sh [rounds]              (default 500; about 3 s a round)
# Not part of the test command. Exits non-zero when a check failed.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-500}

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane measure_driver >/dev/null

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
KELVANE_OWN_DISPLAY=1 tests/e2e/with-wine-display.sh build/win64 \
  wine build/win64/tests/e2e/measure_driver.exe soak "$rounds" || status=$?
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
