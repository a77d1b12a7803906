#!/usr/bin/env bash
# The end-to-end tests on a loaded machine: runs the whole Wine suite the
# given number of times in a row (5 unless told) beside a parallel build of
# the native preset, started afresh whenever it ends, and two busy processes;
# prints each run's time, its failed tests and the load average seen during
# it (highest and mean of the one-minute figure, read every 5 s). With
# KELVANE_NO_LOAD=1 the same runs without the added load, for the figure at
# the machine's normal load. A test that fails here waits for a fixed time or
# for the wrong thing: mend the test, do not run it again until it passes.
#   tools/load-test.sh [runs]
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
report=build/load-test.txt
mkdir -p build

echo "== build: win64"
cmake --preset win64 >/dev/null && cmake --build --preset win64 >build/load-test-win64.log 2>&1 ||
  { tail -40 build/load-test-win64.log; exit 1; }

load_pids=()
stop_load() {
  local pid
  for pid in "${load_pids[@]}"; do
    kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
}
trap stop_load EXIT

if [ "${KELVANE_NO_LOAD:-}" != 1 ]; then
  # A build from nothing each round, without a compiler cache, so that it
  # keeps both cores and the disk busy as a developer's full build does.
  setsid bash -c '
    unset CMAKE_CXX_COMPILER_LAUNCHER
    while :; do
      rm -rf build/load-native
      cmake --preset native -B build/load-native >/dev/null 2>&1
      cmake --build build/load-native >/dev/null 2>&1
    done' &
  load_pids+=($!)
  for _ in 1 2; do
    setsid bash -c 'while :; do :; done' &
    load_pids+=($!)
  done
  load="a native build and two busy processes"
else
  load="no added load"
fi

{
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $runs runs of the end-to-end tests beside $load"
  printf '%-4s %-8s %-8s %-8s %-8s %-8s %s\n' run time passed failed load-max load-mean "failed tests"
} | tee "$report"

total_failed=0
for run in $(seq "$runs"); do
  log=build/load-test-run-$run.log
  samples=build/load-test-samples-$run.txt
  : >"$samples"
  (while :; do cut -d' ' -f1 /proc/loadavg >>"$samples"; sleep 5; done) &
  sampler=$!
  start=$EPOCHREALTIME
  KELVANE_OWN_DISPLAY=1 tests/e2e/with-wine-display.sh build/win64 wine build/win64/tests/e2e/e2e_tests.exe \
    --gtest_brief=1 >"$log" 2>&1
  status=$?
  seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", b - a }')
  kill "$sampler" 2>/dev/null
  wait "$sampler" 2>/dev/null
  passed=$(grep -oE '^\[  PASSED  \] [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
  failures=$(grep -E '^\[  FAILED  \] [A-Za-z0-9_/.]+ \(' "$log" | awk '{ print $4 }' | paste -sd' ' -)
  failed=$(grep -cE '^\[  FAILED  \] [A-Za-z0-9_/.]+ \(' "$log")
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
    failures="(exit status $status without a failed test: see $log)"
  fi
  total_failed=$((total_failed + failed))
  awk -v run="$run" -v t="$seconds" -v p="${passed:-0}" -v f="$failed" -v names="$failures" '
    { if ($1 > max) max = $1; sum += $1; n++ }
    END { printf "%-4s %-8s %-8s %-8s %-8.1f %-8.1f %s\n", run, t "s", p, f, max, (n ? sum / n : 0), names }
  ' "$samples" | tee -a "$report"
done

echo "$total_failed failed in $runs runs" | tee -a "$report"
[ "$total_failed" -eq 0 ]
