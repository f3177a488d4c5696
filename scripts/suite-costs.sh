#!/usr/bin/env bash
# Writes tests/suite-costs.txt from the run times ctest kept of a full test run (its CTestCostData.txt): the tests
# that took MIN_SECONDS (default 5) or more, costliest first. ctest starts the costliest tests first, and a fresh
# clone has no times of its own: a long suite the file misses starts among the last and, on two cores, makes the
# run's tail.
#
#   scripts/suite-costs.sh [COST_DATA] [NOTE]
#
# COST_DATA defaults to build/Testing/Temporary/CTestCostData.txt; NOTE says how the times were taken.
set -euo pipefail

cd "$(dirname "$0")/.."
data=${1:-build/Testing/Temporary/CTestCostData.txt}
note=${2:-measured with the Makefile\'s test jobs}
min=${MIN_SECONDS:-5}
[ -f "$data" ] || {
  echo "no ctest cost data at $data: run the tests first" >&2
  exit 2
}

{
  printf '%s\n' "# Seconds a test takes in the sanitizer build, for the tests that take $min seconds or more: ctest starts the" \
    "# costliest first, so that on a few cores a long suite does not start last. Any other suite costs one second and" \
    "# one per ten cases, any other real-window test five. Written by scripts/suite-costs.sh from the times of a full" \
    "# ctest run, $note."
  # Lines "name runs average-seconds" until the list of failed tests; the names the cost readers can match.
  awk -v min="$min" '/^---/ { exit } NF == 3 && $3 >= min && $1 ~ /^[A-Za-z0-9_\/.-]+$/ { printf "%s %d\n", $1, $3 + 0.5 }' \
    "$data" | sort -k2,2nr -k1,1
} >tests/suite-costs.txt.part
mv tests/suite-costs.txt.part tests/suite-costs.txt
echo "tests/suite-costs.txt: $(grep -vc '^#' tests/suite-costs.txt) tests"
