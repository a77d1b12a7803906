#!/usr/bin/env bash
# What Kelvane costs while it waits: the x64 Kelvane.exe under Wine with
# automatic opening on and the SWD3 and SWD4 trainers open, no game running,
# beside the minimal window program of the same build (the floor under Wine).
# Prints the share of one core each used over the measured time, from the
# user and system time Linux counts for their processes, and that of the
# Wine server they share.
#   tools/idle-cost.sh [seconds]        (default 60)
# Not part of the test command: the figures depend on the machine's load,
# printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane measure_driver >/dev/null

exec tools/hold-cost.sh "$seconds" idle
