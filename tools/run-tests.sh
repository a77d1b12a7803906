#!/usr/bin/env bash
# Every test layer from a clean checkout: installs what is missing, builds the
# native tests (under AddressSanitizer and UndefinedBehaviorSanitizer), the
# fuzz targets and both Windows builds, runs the native unit tests, each fuzz
# target once over its corpus and the end-to-end tests under Wine, and ends
# with one line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."

tools/ensure-packages.sh cmake ninja-build g++ libgtest-dev \
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 xvfb xdotool imagemagick \
  fonts-wqy-microhei zip python3 clang libclang-rt-14-dev || exit 1

passed=0
failed=0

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

build() {
  local preset=$1
  echo "== build: $preset"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; } >"build/$preset.log" 2>&1; then
    tail -40 "build/$preset.log"
    echo "build $preset failed"
    failed=$((failed + 1))
    return 1
  fi
}

mkdir -p build

if build native; then
  echo "== native unit tests"
  ./build/native/tests/unit/unit_tests --gtest_brief=1 2>&1 | tee build/native-tests.log
  count_gtest build/native-tests.log "${PIPESTATUS[0]}"
fi

# Each fuzz target runs every input of its committed corpus once: one test
# each, failed by a crash, a hang or a sanitizer report on any input.
if build fuzz; then
  echo "== fuzz regressions"
  for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    if build/fuzz/fuzz/"$target" -timeout=10 "$corpus"* >"build/fuzz-$target.log" 2>&1; then
      passed=$((passed + 1))
    else
      tail -20 "build/fuzz-$target.log"
      echo "fuzz regression $target failed"
      failed=$((failed + 1))
    fi
  done
fi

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

win32_built=0
build win32 && win32_built=1

if build win64; then
  echo "== end-to-end tests under Wine (x64)"
  # A display of the tests' own, so that real key presses reach only the
  # stand-ins and Kelvane; screenshots of every window go to build/screenshots.
  screenshots=$(realpath build)/screenshots
  rm -rf "$screenshots" && mkdir -p "$screenshots"
  KELVANE_OWN_DISPLAY=1 KELVANE_SCREENSHOTS="$screenshots" tests/e2e/with-wine-display.sh build/win64 wine build/win64/tests/e2e/e2e_tests.exe --gtest_brief=1 2>&1 |
    tee build/e2e-tests.log
  echo "screenshots: $screenshots"
  count_gtest build/e2e-tests.log "${PIPESTATUS[0]}"
fi

if [ "$win32_built" -eq 1 ] && [ -f build/win64/src/app/Kelvane.exe ]; then
  echo "== release archive"
  version=$(sed -nE 's/^project\(Kelvane VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
  { tools/package.sh && python3 tools/check-package.py "build/package/Kelvane-$version.zip" "$version"; } 2>&1 |
    tee build/package-checks.log
  count_checks build/package-checks.log "${PIPESTATUS[0]}"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
