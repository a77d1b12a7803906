#!/usr/bin/env bash
# Every test layer from a clean checkout: installs what is missing, builds the
# Windows x64 program and its end-to-end tests, the native tests (under
# AddressSanitizer and UndefinedBehaviorSanitizer), the fuzz targets' replay
# programs and the benchmarks (built, not run) in that same native tree on
# the objects it has, and the x86 program; runs the native unit tests, each
# fuzz target once over its corpus, the end-to-end tests under Wine and the
# release archive's checks. Prints each stage's time and ends with one line
# "N passed, N failed".
#
# The end-to-end tests spend most of their time waiting on the program, so
# they start as soon as the x64 program is built and run beside the other
# builds and the native tests: their waits follow the conditions they check,
# and tools/load-test.sh proves the suite beside a full native build and two
# busy processes, a heavier load than this command adds.
set -uo pipefail
cd "$(dirname "$0")/.."

tools/ensure-packages.sh cmake ninja-build g++ libgtest-dev libbenchmark-dev \
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 xvfb xdotool imagemagick \
  fonts-wqy-microhei zip python3 || exit 1

mkdir -p build
passed=0
failed=0
stage_times=build/stage-times.txt
: >"$stage_times"

# Sets children_cpu to the seconds of processor time (user + system) used by
# the shell's finished children. `times` runs in this shell and writes to a
# file: in a pipe or a command substitution it would run in a fresh subshell
# that has no children yet. Each shell writes a file of its own, since the
# stage in the background reads its times beside the main shell.
children_cpu=0
read_children_cpu() {
  local file=build/.times.$BASHPID
  times >"$file"
  children_cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); t += p[1] * 60 + p[2] } }
                      END { printf "%.0f", t }' "$file")
  rm -f "$file"
}

# Runs a command as a named stage and notes its wall-clock time and the
# processor time of everything it started in the file $stage_file (the stage
# table unless set); the command's status is kept.
timed() {
  local name=$1 start cpu status
  shift
  start=$EPOCHREALTIME
  read_children_cpu
  cpu=$children_cpu
  "$@"
  status=$?
  read_children_cpu
  awk -v name="$name" -v start="$start" -v now="$EPOCHREALTIME" -v cpu0="$cpu" -v cpu1="$children_cpu" \
    'BEGIN { w = now - start; printf "%-22s %3d:%02d wall  %5d s cpu\n", name, w / 60, w % 60, cpu1 - cpu0 }' |
    tee -a "${stage_file:-$stage_times}"
  return "$status"
}

# Adds a GoogleTest run to the totals: of the tests it ran, those that did not
# pass (nor were skipped) failed. A run that ended without its summary (a
# crash, a sanitizer report) counts as one failure, and so does a failing exit
# status with nothing failed in the summary.
count_gtest() {
  local log=$1 status=$2 ran ok skipped bad
  ran=$(grep -oE '^\[==========\] [0-9]+ tests? from .* ran' "$log" | grep -oE '[0-9]+' | head -n 1 || true)
  ok=$(grep -oE '^\[  PASSED  \] [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  skipped=$(grep -oE '^\[  SKIPPED \] [0-9]+ tests?,' "$log" | grep -oE '[0-9]+' || true)
  if [ -z "$ran" ]; then
    echo "$log: the run ended without a summary (exit status $status)"
    failed=$((failed + 1))
    return
  fi
  bad=$((ran - ${ok:-0} - ${skipped:-0}))
  passed=$((passed + ${ok:-0}))
  failed=$((failed + bad))
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    echo "$log: exit status $status although no test failed"
    failed=$((failed + 1))
  fi
}

# Adds the lines "PASS name" and "FAIL name: why" of a script's checks to the
# totals; a script that failed without saying which check counts as one failure.
count_checks() {
  local log=$1 status=$2 ok bad
  ok=$(grep -c '^PASS ' "$log" || true)
  bad=$(grep -c '^FAIL ' "$log" || true)
  passed=$((passed + ok))
  failed=$((failed + bad))
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    echo "$log: exit status $status although no check failed"
    failed=$((failed + 1))
  fi
}

# Builds a preset (or only the given targets of it) into a log of its own,
# named after the preset and its first target; a failed build counts as one
# failure and shows the end of its log.
build() {
  local preset=$1
  shift
  local targets=() log=build/$preset.log
  if [ $# -gt 0 ]; then
    targets=(--target "$@")
    log=build/$preset-${1%%/*}.log
  fi
  echo "== build: $preset $*"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" "${targets[@]}"; } \
    >"$log" 2>&1; then
    tail -40 "$log"
    echo "build $preset $* failed"
    failed=$((failed + 1))
    return 1
  fi
}

# A display of the tests' own, so that real key presses reach only the
# stand-ins and Kelvane; screenshots of every window go to build/screenshots.
run_e2e() {
  local screenshots
  screenshots=$(realpath build)/screenshots
  rm -rf "$screenshots" && mkdir -p "$screenshots"
  KELVANE_OWN_DISPLAY=1 KELVANE_SCREENSHOTS="$screenshots" tests/e2e/with-wine-display.sh build/win64 wine \
    build/win64/tests/e2e/e2e_tests.exe --gtest_brief=1 >build/e2e-tests.log 2>&1
  echo $? >build/e2e-tests.status
}

# The tests fall in four parts, each run by a process of its own: both cores
# work, and the system evens out parts of unequal length (two halves took
# 129 s and 277 s).
native_shards=4
run_native_shards() {
  local shard pids=()
  for ((shard = 0; shard < native_shards; shard++)); do
    GTEST_TOTAL_SHARDS=$native_shards GTEST_SHARD_INDEX=$shard ./build/native/tests/unit/unit_tests --gtest_brief=1 \
      >"build/native-tests-$shard.log" 2>&1 &
    pids+=($!)
  done
  for ((shard = 0; shard < native_shards; shard++)); do
    wait "${pids[$shard]}"
    echo $? >"build/native-tests-$shard.status"
  done
}

# Each fuzz target's replay program runs every input of its committed corpus
# once: one test each, failed by a crash, a hang or a sanitizer report on any
# input. Targets and corpora are taken together, so that a target without a
# corpus, or a corpus without its target, fails too.
run_fuzz_regressions() {
  local source target
  for target in $( { for source in fuzz/*.cpp; do basename "$source" .cpp; done; ls fuzz/corpus; } | sort -u); do
    if build/native/fuzz/"$target" "fuzz/corpus/$target" >"build/fuzz-$target.log" 2>&1; then
      passed=$((passed + 1))
    else
      tail -20 "build/fuzz-$target.log"
      echo "fuzz regression $target failed"
      failed=$((failed + 1))
    fi
  done
}

run_package_checks() {
  local version
  version=$(sed -nE 's/^project\(Kelvane VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
  { tools/package.sh && python3 tools/check-package.py "build/package/Kelvane-$version.zip" "$version"; } 2>&1 |
    tee build/package-checks.log
  return "${PIPESTATUS[0]}"
}

echo "== the gate"
tools/check-gate.sh 2>&1 | tee build/gate-check.log
count_checks build/gate-check.log "${PIPESTATUS[0]}"

# A subshell of its own in the background: its stage time is written to a
# file of its own and joins the table when its result is collected.
e2e_pid=""
if timed "build win64" build win64; then
  echo "== end-to-end tests under Wine (x64), beside the stages that follow"
  : >build/e2e-stage-time.txt
  stage_file=build/e2e-stage-time.txt timed "end-to-end tests" run_e2e >/dev/null &
  e2e_pid=$!
fi

if timed "build native" build native unit_tests; then
  echo "== native unit tests"
  timed "native tests" run_native_shards
  for ((shard = 0; shard < native_shards; shard++)); do
    cat "build/native-tests-$shard.log"
    count_gtest "build/native-tests-$shard.log" "$(cat "build/native-tests-$shard.status")"
  done
fi

# The fuzz targets and the benchmarks reuse the native build's objects: they
# add only their own sources to it. Fuzzing itself is the fuzz preset's, by
# hand (README).
if timed "build fuzz" build native fuzz/all; then
  echo "== fuzz regressions"
  timed "fuzz regressions" run_fuzz_regressions
fi

# The release archive needs only the x86 program; the tests run the x64 one.
win32_built=0
timed "build win32" build win32 Kelvane && win32_built=1

# Built, not run, so that they keep building; they measure on a quiet machine,
# from the bench preset's optimised build.
timed "build bench" build native bench/all

if [ -n "$e2e_pid" ]; then
  echo "== end-to-end tests under Wine (x64): their result"
  wait "$e2e_pid"
  cat build/e2e-stage-time.txt >>"$stage_times"
  cat build/e2e-tests.log
  echo "screenshots: $(realpath build)/screenshots"
  count_gtest build/e2e-tests.log "$(cat build/e2e-tests.status 2>/dev/null || echo 1)"
fi

if [ "$win32_built" -eq 1 ] && [ -f build/win64/src/app/Kelvane.exe ]; then
  echo "== release archive"
  timed "release archive" run_package_checks
  count_checks build/package-checks.log $?
fi

echo "== stage times (wall-clock; processor time of the stage's own processes)"
cat "$stage_times"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
