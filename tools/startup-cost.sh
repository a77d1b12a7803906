#!/usr/bin/env bash
# How long the x64 Kelvane.exe takes under Wine from its start to the
# Launcher shown, and its working set then, beside the minimal window program
# of the same build started the same way, in turns, in one run.
#   tools/startup-cost.sh [runs]        (default 5, after one run each that warms the file cache)
# Not part of the test command: the figures depend on the machine's load,
# printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane measure_driver >/dev/null

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
KELVANE_OWN_DISPLAY=1 tests/e2e/with-wine-display.sh build/win64 \
  wine build/win64/tests/e2e/measure_driver.exe startup "$runs"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
