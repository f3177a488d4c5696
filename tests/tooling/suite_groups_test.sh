#!/usr/bin/env bash
# How a test program's suites become ctest tests (cmake/ZyqTestSuites.cmake): short suites share a process, and
# every suite and case keeps a test of its own whose verdict is its own, also when the shared process ends early.
#
#   suite_groups_test.sh SUITES_SCRIPT
#
# A stand-in program lists the suites and writes the result files a run of the real one writes; told to, it ends
# without a word after a given suite, as a crash would.
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail()
{
    echo "FAIL: $*" >&2
    fails=$((fails + 1))
}

cat >"$work/prog" <<'EOF'
#!/usr/bin/env bash
# Suites and their cases, in listing order.
suites=(Short1:a,b Short2:c Listed:d Short3:e ShortDeathTest:f Alone:g Short4:h)
if [ "$1" = --gtest_list_tests ]; then
    for s in "${suites[@]}"; do
        echo "${s%%:*}."
        for c in $(tr , ' ' <<<"${s#*:}"); do echo "  $c"; done
    done
    exit 0
fi
filter=${1#--gtest_filter=}
echo "run $filter" >>"$(dirname "$0")/runs"
[ -n "${ZYQ_TEST_RESULTS:-}" ] && mkdir -p "$ZYQ_TEST_RESULTS"
for s in "${suites[@]}"; do
    name=${s%%:*}
    case ":$filter:" in *":$name.*:"* | *":$name."[a-z]":"*) ;; *) continue ;; esac
    for c in $(tr , ' ' <<<"${s#*:}"); do
        [ -n "${ZYQ_TEST_RESULTS:-}" ] && echo PASSED >"$ZYQ_TEST_RESULTS/$name.$c"
    done
        [ -n "${ZYQ_TEST_RESULTS:-}" ] && echo PASSED >"$ZYQ_TEST_RESULTS/$name"
    [ "$name" = "$(cat "$(dirname "$0")/end_after")" ] && exit 1
done
exit 0
EOF
chmod +x "$work/prog"
# A program of short suites alone, registered first: ctest registers every program in one scope.
sed 's/^suites=(.*)$/suites=(O1:a O2:a O3:a O4:a O5:a O6:a O7:a O8:a)/' "$work/prog" >"$work/other"
chmod +x "$work/other"
printf '# costs\nListed 30\n' >"$work/costs.txt"

# Registers the stand-in's suites and runs ctest over them; the stand-in ends after the suite given, if any.
register_and_run()
{
    rm -rf "$work/ctest" "$work/runs"
    mkdir -p "$work/ctest"
    cat >"$work/register.cmake" <<CMAKE
foreach(program other prog)
  set(EXE "$work/\${program}")
  set(AREA fake)
  set(CTEST_FILE "$work/ctest/\${program}.cmake")
  set(RESULT_DIR "$work/results/\${program}")
  set(WORKING_DIR "$work")
  set(CASE_TIMEOUT 60)
  set(COST_FILE "$work/costs.txt")
  set(PER_CASE_SUITES Alone)
  set(PLATFORM "")
  include("$script")
endforeach()
CMAKE
    cmake -P "$work/register.cmake" >/dev/null
    echo "include(prog.cmake)" >"$work/ctest/CTestTestfile.cmake"
    # The suite after which the stand-in ends.
    echo "${1:-}" >"$work/end_after"
    (cd "$work/ctest" && ctest --output-on-failure >"$work/ctest.log" 2>&1) || true
}

# The verdict ctest gave a test: Passed, Failed or Not Run.
verdict()
{
    local line
    line=$(grep -F " $1 ." "$work/ctest.log" | head -1)
    case $line in
    *"Not Run"*) echo "Not Run" ;;
    *Passed*) echo Passed ;;
    *Failed*) echo Failed ;;
    *) echo missing ;;
    esac
}

expect()
{
    local got
    got=$(verdict "$1")
    [ "$got" = "$2" ] || fail "$3: $1 is $got, not $2"
}

# All pass: the short suites run together in one process, the listed, per-case and death suites alone, and every
# suite and case is a test of its own.
register_and_run
expect prog:suites0 Passed "all passing"
for t in Short1 Short2 Short3 Short4 Short1.a Short1.b Short2.c Short3.e Short4.h Listed Listed.d ShortDeathTest.f \
    Alone.g; do
    expect "$t" Passed "all passing"
done
grep -qx 'run Short1.\*:Short2.\*:Short3.\*:Short4.\*' "$work/runs" || fail "the short suites did not share one run"
grep -qx 'run Listed.\*' "$work/runs" || fail "a suite the cost file lists did not run alone"
grep -qx 'run ShortDeathTest.f' "$work/runs" || fail "a death-test case did not run alone"
grep -qx 'run Alone.g' "$work/runs" || fail "a per-case suite's case did not run alone"
[ "$(wc -l <"$work/runs")" -eq 4 ] || fail "expected four runs, got: $(cat "$work/runs")"
grep -q "^100% tests passed, 0 tests failed out of 14" "$work/ctest.log" || fail "expected 14 passing tests"

# The shared process ends after the second suite, as a crash or a leak report at its end would: the run fails, and
# none of its suites and cases passes on what it left; the suites of other runs keep their verdicts.
register_and_run Short2
expect prog:suites0 Failed "ended early"
for t in Short1 Short1.a Short2 Short2.c Short3 Short3.e Short4.h; do
    expect "$t" "Not Run" "ended early"
done
expect Listed Passed "ended early"
expect Listed.d Passed "ended early"

# A case asked for by name brings its suite's and its group's runs with it.
register_and_run
(cd "$work/ctest" && rm -rf "$work/results" "$work/runs" && ctest -R '^Short3\.e$' >"$work/ctest.log" 2>&1) || true
expect Short3.e Passed "one case by name"
expect prog:suites0 Passed "one case by name"
grep -q "out of 3$" "$work/ctest.log" || fail "one case by name: expected its case, suite and group to run"

if [ "$fails" -gt 0 ]; then
    echo "--- last ctest log:" >&2
    cat "$work/ctest.log" >&2
    exit 1
fi
echo "suite groups: all checks passed"
