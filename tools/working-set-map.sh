#!/usr/bin/env bash
# Where the working set of the x64 Kelvane.exe goes under Wine, beside the
# minimal window program: each started alone, left to settle, then the
# resident memory of its process summed by what is mapped (a DLL, the CJK
# font, the exe's image, the heaps), and printed side by side with the
# difference, largest first. Under Wine a Windows process is a Linux process,
# so the figures are the same the system reports as the working set.
#   tools/working-set-map.sh [seconds to settle]      (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
settle=${1:-5}

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kelvane minimal_window >/dev/null

# Prints "KiB mapping" lines of one program's resident memory, then stops it.
resident_by_mapping() {
  local exe=$1 pid=""
  wine "$exe" >/dev/null 2>&1 &
  for _ in $(seq 100); do
    pid=$(pgrep -f "^$exe" | head -n 1 || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { echo "$exe did not start" >&2; return 1; }
  sleep "$settle"
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anonymous]" : $6) }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) printf "%d %s\n", rss[n], n }' "/proc/$pid/smaps"
  kill "$pid" 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

export -f resident_by_mapping
export settle
KELVANE_OWN_DISPLAY=1 tests/e2e/with-wine-display.sh build/win64 bash -c '
  resident_by_mapping build/win64/src/app/Kelvane.exe >build/working-set-kelvane.txt
  resident_by_mapping build/win64/tests/e2e/minimal_window.exe >build/working-set-minimal.txt'

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%10s %10s %10s  %s\n' Kelvane minimal more "mapping (KiB)"
awk 'FNR == NR { kelvane[$2] = $1; next } { minimal[$2] = $1 }
     END {
       for (n in kelvane) all[n] = 1
       for (n in minimal) all[n] = 1
       for (n in all) {
         k += kelvane[n]; m += minimal[n]
         printf "%10d %10d %10d  %s\n", kelvane[n], minimal[n], kelvane[n] - minimal[n], n
       }
       printf "%10d %10d %10d  %s\n", k, m, k - m, "(all)"
     }' build/working-set-kelvane.txt build/working-set-minimal.txt |
  sort -k3,3 -rn | awk '$3 >= 64 || $3 <= -64 || /\(all\)/'
