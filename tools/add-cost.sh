#!/usr/bin/env bash
# What the journal adds to one SWD3 item add under Wine: the add's reads and
# writes made against a stand-in, alternately as one operation (each write
# first reading what it replaces) and plainly, with the game put back between
# rounds. Prints the time per add of each kind and the machine's load before
# and after, which the figures are to be read against.
#   tools/add-cost.sh [rounds]          (default 200)
# Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-200}

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target measure_driver >/dev/null

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
KELVANE_OWN_DISPLAY=1 tests/e2e/with-wine-display.sh build/win64 \
  wine build/win64/tests/e2e/measure_driver.exe add "$rounds"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
