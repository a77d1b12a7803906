#!/usr/bin/env bash
# The routines that take a raw process id (namespace ungated) are for the
# gate alone: a trainer that calls them writes by an id the system may have
# given to another program. Names every other source file that uses them.
# Prints "PASS gate" or "FAIL gate: <files>".
set -uo pipefail
cd "$(dirname "$0")/.."

# The gate itself (GameSession, Operation), the memory routines behind it in
# the same folder, and the layers that test or measure them.
allowed='^(src/memory/|tests/|bench/|fuzz/)'
outside=$(git grep -l 'ungated::' -- '*.h' '*.cpp' | grep -vE "$allowed" || true)
if [ -n "$outside" ]; then
  echo "FAIL gate: ungated:: outside the gate in" $outside
  exit 1
fi
echo "PASS gate"
