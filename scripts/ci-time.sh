#!/usr/bin/env bash
# Times `.ci/run` the way CI runs it: a fresh clone of the committed HEAD, two cores (taskset -c 0,1), two jobs.
# It runs once with an empty ccache (cold) and once with the ccache the cold run filled, or, without a cold run
# before, the ccache your own builds leave (warm: a fresh clone of a commit CI has built before), prints the build
# and test minutes of each, the CPU-minutes (user and system) and the machine's load during the run, and exits
# non-zero when a run fails or misses a bar:
#   warm: build and tests within 10 minutes;  cold: within 45 minutes;
#   tests run: at least ZYQ_MIN_TESTS (the count before the tests were registered per suite).
#
#   scripts/ci-time.sh            # cold, then warm
#   scripts/ci-time.sh cold|warm  # one of them
#
# Uncommitted changes are not measured. The clones go to a folder under /tmp (CI_TIME_DIR to choose another); it is
# kept so that the logs can be read. The cold run's ccache is CI_TIME_CCACHE (default ~/.cache/zyq-ci-time), emptied
# when a cold run starts.
set -uo pipefail

WARM_BAR_MIN=${WARM_BAR_MIN:-10}
COLD_BAR_MIN=${COLD_BAR_MIN:-45}
ZYQ_MIN_TESTS=${ZYQ_MIN_TESTS:-1379}
CORES=${CI_TIME_CORES:-0,1}
CACHE=${CI_TIME_CCACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zyq-ci-time}

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel) || exit 2
commit=$(git -C "$repo" rev-parse HEAD) || exit 2
work=${CI_TIME_DIR:-$(mktemp -d /tmp/zyq-ci-time.XXXXXX)}
mkdir -p "$work"

modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(cold warm)

failed=0
summary=()

minutes()
{
    awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'
}

run_mode()
{
    local mode=$1 bar
    local src=$work/$mode
    local log=$work/$mode.log
    case $mode in
    cold) bar=$COLD_BAR_MIN ;;
    warm) bar=$WARM_BAR_MIN ;;
    *)
        echo "unknown mode '$mode' (cold or warm)" >&2
        return 2
        ;;
    esac

    rm -rf "$src"
    git clone -q --no-hardlinks "$repo" "$src" && git -C "$src" checkout -q "$commit" || return 2

    local -a env=()
    if [ "$mode" = cold ]; then
        rm -rf "$CACHE"
        mkdir -p "$CACHE"
        env=(CCACHE_DIR="$CACHE")
    elif [ -d "$CACHE" ]; then
        env=(CCACHE_DIR="$CACHE")
    fi

    echo "== $mode: $commit in $src, cores $CORES, log $log, ccache ${env[*]:-default}"
    echo "   machine load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    # The machine's one-minute load, sampled while the run lasts: other work on the machine slows it down.
    local loads=$work/$mode.load
    : >"$loads"
    (while sleep 30; do cut -d' ' -f1 /proc/loadavg >>"$loads"; done) &
    local sampler=$!
    local start end status
    start=$(date +%s)
    local TIMEFORMAT='%U %S'
    { time (cd "$src" && env "${env[@]}" taskset -c "$CORES" .ci/run >"$log" 2>&1); } 2>"$work/$mode.cpu"
    status=$?
    end=$(date +%s)
    kill "$sampler" 2>/dev/null
    wait "$sampler" 2>/dev/null
    local cpu load
    cpu=$(awk '{ printf "%.1f", ($1 + $2) / 60 }' "$work/$mode.cpu" 2>/dev/null)
    load=$(awk '{ s += $1; if ($1 > m) m = $1 } END { if (NR) printf "mean %.1f, peak %.1f", s / NR, m; else print "not sampled" }' "$loads")

    local total=$((end - start))
    # ctest's own wall time; the rest is configure and build.
    local tests
    tests=$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec.*/\1/p' "$log" | tail -1)
    tests=${tests:-0}
    local build
    build=$(awk -v t="$total" -v s="$tests" 'BEGIN { printf "%d", t - s }')
    local ran
    ran=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
    ran=${ran:-0}
    local cases
    cases=$(cd "$src/build" 2>/dev/null && ctest -N 2>/dev/null | grep -c 'Test *#[0-9]*: [^ ]*\.')

    local line
    line=$(printf '%s: build %s min, tests %s min, total %s min (bar %s); %s CPU-min (user+sys); load %s; %s tests ran, %s of them gtest cases' \
        "$mode" "$(minutes "$build")" "$(minutes "$tests")" "$(minutes "$total")" "$bar" "${cpu:-?}" "$load" "$ran" \
        "$cases")
    echo "   $line"
    summary+=("$line")

    if [ $status -ne 0 ]; then
        echo "   FAILED: .ci/run exited $status (see $log)"
        failed=1
    fi
    if [ "$total" -gt $((bar * 60)) ]; then
        echo "   FAILED: $mode run took more than $bar minutes"
        failed=1
    fi
    if [ "$ran" -lt "$ZYQ_MIN_TESTS" ]; then
        echo "   FAILED: $ran tests ran, fewer than $ZYQ_MIN_TESTS"
        failed=1
    fi
}

for m in "${modes[@]}"; do
    run_mode "$m" || failed=1
done

echo
printf '%s\n' "${summary[@]}"
exit $failed
