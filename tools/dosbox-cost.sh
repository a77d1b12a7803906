#!/usr/bin/env bash
# What Kelvane costs beside a running DOSBox with no game loaded: the x64
# Kelvane.exe under Wine beside a stand-in DOSBox whose emulated memory has
# the given size, either with the Launcher's automatic opening on (which
# opens the SWD1 trainer by itself) or with the SWD1 trainer opened by its
# button and automatic opening off; beside the minimal window program of the
# same build (the floor under Wine). Prints the share of one core each used
# over the measured time, and that of the Wine server (the stand-in's share
# of it included). KELVANE_EXE (a Windows path) runs another build's
# Kelvane.exe in the same way, for a figure before and after a change.
#   tools/dosbox-cost.sh [seconds] [megabytes] [auto|trainer]   (default 60 16 auto)
# Not part of the test command: the figures depend on the machine's load,
# printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
megabytes=${2:-16}
mode=${3:-auto}

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane measure_driver >/dev/null

exec tools/hold-cost.sh "$seconds" dosbox "$megabytes" "$mode"
