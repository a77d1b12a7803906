#!/usr/bin/env bash
# What one load of a 100-row grid costs in calls to the Wine server: the x64
# Kelvane.exe under Wine with the SWD3 trainer attached to a stand-in whose
# owned-item list has 100 nodes, the grid of owned items loaded the given
# number of times. Counts the requests Kelvane sends the Wine server during
# each load (its +server trace) and prints them per load, with the kinds
# asked most. KELVANE_EXE (a Windows path) runs another build's Kelvane.exe
# in the same way, for a figure before and after a change.
#   tools/grid-cost.sh [loads]          (default 5)
# Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
loads=${1:-5}

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane measure_driver >/dev/null

trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
KELVANE_TRACE=+server KELVANE_OWN_DISPLAY=1 tests/e2e/with-wine-display.sh build/win64 \
  wine build/win64/tests/e2e/measure_driver.exe grid "$loads" 2>"$trace"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# A request line is "0024: name( arguments )"; its reply line has ") = ".
awk '
  /^grid load [0-9]+ begins/ { counting = 1; load = $3; next }
  /^grid load [0-9]+ ends/ { counting = 0; printf "load %d: %d Wine server requests\n", load, count[load]; next }
  counting && /^[0-9a-f]+: [a-z_0-9]+\(/ && !/\) = / {
    count[load]++
    name = $2; sub(/\(.*/, "", name); kinds[name]++; total++
  }
  END {
    if (total == 0) { print "no requests counted: was the trace on?"; exit 1 }
    printf "over all loads, the kinds asked most:\n"
    for (name in kinds) printf "  %6d %s\n", kinds[name], name | "sort -rn | head -8"
  }' "$trace"
