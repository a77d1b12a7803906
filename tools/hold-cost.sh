#!/usr/bin/env bash
# What Kelvane costs while the measuring driver holds it in a state: the
# driver (build/win64, under Wine) is run with the given arguments until it
# says "ready", beside the minimal window program it starts (the floor under
# Wine); then the share of one core that Kelvane, the minimal window and the
# Wine server they share used over the given time, from the user and system
# time Linux counts for their processes. Used by idle-cost.sh and
# dosbox-cost.sh, which build first.
#   tools/hold-cost.sh <seconds> <driver arguments>...
set -euo pipefail
cd "$(dirname "$0")/.."
export KELVANE_IDLE_SECONDS=$1
shift
export KELVANE_DRIVER_ARGS="$*"

KELVANE_OWN_DISPLAY=1 exec tests/e2e/with-wine-display.sh build/win64 bash -c '
  set -euo pipefail
  # The process of this Wine prefix whose program (the first word of its
  # command line) has the name in it; builtins only, as /proc is long.
  unix_pid() {
    local dir program
    for dir in /proc/[0-9]*; do
      program=""
      { read -r -d "" program <"$dir/cmdline"; } 2>/dev/null || true
      [[ "$program" == *"$1"* ]] || continue
      if grep -qxz "WINEPREFIX=$WINEPREFIX" "$dir/environ" 2>/dev/null; then
        echo "${dir#/proc/}"
        return
      fi
    done
  }
  # User plus system time in clock ticks (fields 14 and 15 of stat, after
  # the parenthesised name, which may hold blanks).
  cpu_ticks() { sed "s/.*) //" "/proc/$1/stat" | awk "{ print \$12 + \$13 }"; }
  share() {
    awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$KELVANE_IDLE_SECONDS" \
      "BEGIN { printf \"%.2f%% of a core (%d ticks of 1/%d s)\", 100 * t / hz / s, t, hz }"
  }

  work=$(mktemp -d)
  mkfifo "$work/input"
  # The driver holds Kelvane and the minimal window until its input ends.
  # shellcheck disable=SC2086 # the arguments are words
  wine build/win64/tests/e2e/measure_driver.exe $KELVANE_DRIVER_ARGS <"$work/input" >"$work/log" 2>&1 &
  driver=$!
  exec 3>"$work/input"
  for _ in $(seq 600); do grep -q "^ready" "$work/log" && break; kill -0 "$driver" 2>/dev/null || break; sleep 0.1; done
  if ! grep -q "^ready" "$work/log"; then cat "$work/log"; echo "Kelvane did not get ready"; exit 1; fi
  kelvane=$(unix_pid Kelvane.exe)
  minimal=$(unix_pid minimal_window.exe)
  server=$(unix_pid wineserver)
  sleep 5 # past the work of opening
  echo "load before: $(cut -d" " -f1-3 /proc/loadavg)"
  k0=$(cpu_ticks "$kelvane") m0=$(cpu_ticks "$minimal") s0=$(cpu_ticks "$server")
  sleep "$KELVANE_IDLE_SECONDS"
  k1=$(cpu_ticks "$kelvane") m1=$(cpu_ticks "$minimal") s1=$(cpu_ticks "$server")
  echo "load after: $(cut -d" " -f1-3 /proc/loadavg)"
  echo "over $KELVANE_IDLE_SECONDS s:"
  echo "  Kelvane.exe:        $(share $((k1 - k0)))"
  echo "  minimal window:     $(share $((m1 - m0)))"
  echo "  wineserver (all):   $(share $((s1 - s0)))"
  exec 3>&-
  wait "$driver" || true # it ends Kelvane and the minimal window itself
  grep -E "^(ready|done)" "$work/log" || true
  rm -rf "$work"'
