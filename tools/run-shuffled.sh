#!/bin/sh
# Runs every GoogleTest program of a build once whole with its tests in a
# shuffled order, so a test that leans on what an earlier one left behind
# fails here. Each program prints the seed it used; a failure shows the
# program's output, and --gtest_random_seed=<seed> repeats that order.
# Usage: tools/run-shuffled.sh [build dir] [seed]   (seed 0, the default: a fresh one per program)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
seed=${2:-0}

# The programs are those that CTest runs one test at a time with --gtest_filter.
programs=$(ctest --test-dir "$build" -N -V | sed -n 's/^[0-9]*: Test command: \(.*\) "--gtest_filter=.*/\1/p' | sort -u)
if [ -z "$programs" ]; then
  echo "run-shuffled: no test programs in $build" >&2
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
echo "$programs" | {
  while IFS= read -r program; do
    # Each program runs where CTest runs it: its own build folder.
    # stdin from /dev/null: a test program must not eat the list of programs.
    if (cd "$(dirname "$program")" && "$program" --gtest_shuffle --gtest_random_seed="$seed") </dev/null >"$log" 2>&1; then
      result=passed
    else
      result=FAILED
      failed=$((failed + 1))
    fi
    used=$(sed -n 's/.*with a seed of \([0-9]*\).*/\1/p' "$log" | head -n 1)
    echo "shuffled: $(basename "$program") (seed $used): $result"
    if [ "$result" = FAILED ]; then
      grep -A8 ': Failure' "$log" || tail -n 40 "$log"
      grep '^\[  FAILED  \]' "$log" || true
    fi
  done
  [ "$failed" -eq 0 ] || { echo "run-shuffled: $failed test program(s) failed in a shuffled order" >&2; exit 1; }
}
