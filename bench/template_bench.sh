#!/usr/bin/env bash
# The interpreter's benchmarks: writes a 16 MB file of 1,000,000 records of four little-endian uints and an 80 MB
# file of 10,000,000 records of two, times the python3 code that the python bars compare with, runs bench_template
# on the same files and prints each figure with its ratio. Exits non-zero when any bar is missed.
#
#   bash bench/template_bench.sh <build-dir>
#
# A Debug or sanitizer build gives no comparable figures, and a build without the tests lacks the test driver the
# benchmark runs templates with, so for such a folder the benchmark is built optimised in <build-dir>/template-bench.
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" 2>/dev/null && pwd) || { echo "no build folder $1" >&2; exit 2; }

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$2/CMakeCache.txt" 2>/dev/null; }
if [ -n "$(cache_value ZYQ_SANITIZE "$build")" ] || [ "$(cache_value CMAKE_BUILD_TYPE "$build")" = Debug ] ||
    [ "$(cache_value ZYQ_BUILD_TESTS "$build")" = OFF ]; then
    echo "$build is a sanitizer, Debug or test-less build; building the benchmark optimised in $build/template-bench"
    build=$build/template-bench
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
    fi
fi
cmake --build "$build" --target bench_template || exit 1
program=$build/bench/bench_template
if [ ! -x "$program" ]; then
    echo "bench_template was not built in $build" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The file of records both sides read.
python3 - "$work/records.bin" "$work/eof.bin" <<'EOF' || exit 1
import array, struct, sys

count = 1000000
records = bytearray(16 * count)
for i in range(count):
    struct.pack_into('<IIII', records, i * 16, (i * 7 + 1) & 0xFFFFFFFF, i, count - i, 0xA5A5A5A5 ^ i)
with open(sys.argv[1], 'wb') as out:
    out.write(records)

# The records file of (f): 10,000,000 records of two uints, the first two fields of the records above.
eof_count = 10000000
fields = array.array('I', bytes(8 * eof_count))
fields[0::2] = array.array('I', ((i * 7 + 1) & 0xFFFFFFFF for i in range(eof_count)))
fields[1::2] = array.array('I', range(eof_count))
if sys.byteorder != 'little':
    fields.byteswap()
with open(sys.argv[2], 'wb') as out:
    out.write(fields.tobytes())
EOF

# One run of each python loop, as plain top-level code (the way the loops are usually written) and inside a
# function, where python3 runs them faster: (g) compares the template's loop in a function with that.
cat >"$work/python.py" <<'EOF'
import json, struct, sys, time

count = 1000000
data = open(sys.argv[1], 'rb').read()

element_loop = """
s = 0
for i in range(1000000):
    s += struct.unpack_from('<IIII', data, i * 16)[0]
"""
int64_loop = """
i = 0
s = 0
while i < 10000000:
    s += (i * 3) ^ (i >> 2)
    i += 1
"""

string_loop = """
s = 0
text = ""
for i in range(1000000):
    part = "%d," % i
    text += part
    text += "<%x>" % i
    if len(text) > 4000:
        s += len(text)
        text = ""
s += len(text)
"""

def timed(code, in_function=False):
    if in_function:
        body = "".join("    " + line + "\n" for line in code.strip().splitlines())
        code = "def f():\n" + body + "    return s\ns = f()\n"
    scope = {"struct": struct, "data": data}
    started = time.perf_counter()
    exec(code, scope)
    return (time.perf_counter() - started) * 1e9, scope["s"]

figures = {}
figures["element"], element_sum = timed(element_loop)
figures["int64"], int64_sum = timed(int64_loop)
figures["element_in_function"], _ = timed(element_loop, True)
figures["int64_in_function"], _ = timed(int64_loop, True)
figures["strings"], _ = timed(string_loop)
if element_sum != sum((i * 7 + 1) & 0xFFFFFFFF for i in range(count)):
    sys.exit("python3 summed the records wrongly")
with open(sys.argv[2], 'w') as out:
    json.dump(figures, out)
EOF

# python3 unpacking the 80 MB file into a list of tuples, for (f), in a process of its own: its time, and how far
# the process's peak resident size rose above its size before reading the file.
cat >"$work/python_eof.py" <<'EOF'
import json, struct, sys, time

def resident():
    with open('/proc/self/statm') as statm:
        return int(statm.read().split()[1]) * 4096

def peak():
    with open('/proc/self/status') as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1]) * 1024
    return 0

try:
    with open('/proc/self/clear_refs', 'w') as clear:
        clear.write('5')
except OSError:
    pass
before = resident()
started = time.perf_counter()
with open(sys.argv[1], 'rb') as data_file:
    data = data_file.read()
records = list(struct.iter_unpack('<II', data))
elapsed = (time.perf_counter() - started) * 1e9
if len(records) != 10000000 or records[-1] != ((9999999 * 7 + 1) & 0xFFFFFFFF, 9999999):
    sys.exit("python3 unpacked the records wrongly")
with open(sys.argv[2], 'w') as out:
    json.dump({"eof": elapsed, "eof_peak": peak() - before}, out)
EOF

# The two sides take turns, python and the program, a round each (ZYQ_BENCH_ROUNDS, 5 by default), so that a load
# that comes and goes on a shared machine falls on both; the bars compare the medians of the rounds. (f) runs in a
# process of its own, so that its peak is its own.
rounds=${ZYQ_BENCH_ROUNDS:-5}
for round in $(seq "$rounds"); do
    python3 "$work/python.py" "$work/records.bin" "$work/python$round.json" || exit 1
    python3 "$work/python_eof.py" "$work/eof.bin" "$work/python_eof$round.json" || exit 1
    echo "Running $program, round $round of $rounds"
    # The bars are checked below, on the medians of all rounds.
    ZYQ_BENCH_ROUNDS=1 ZYQ_TEMPLATE_BENCH_DATA="$work/records.bin" QT_QPA_PLATFORM=offscreen "$program" \
        --benchmark_filter=-BM_TemplateRecordsToEof \
        --benchmark_out="$work/bench$round.json" --benchmark_out_format=json
    [ -s "$work/bench$round.json" ] || { echo "$program wrote no results" >&2; exit 1; }
    ZYQ_BENCH_ROUNDS=1 ZYQ_TEMPLATE_BENCH_EOF_DATA="$work/eof.bin" QT_QPA_PLATFORM=offscreen "$program" \
        --benchmark_filter=BM_TemplateRecordsToEof \
        --benchmark_out="$work/bench_eof$round.json" --benchmark_out_format=json
    [ -s "$work/bench_eof$round.json" ] || { echo "$program wrote no results for (f)" >&2; exit 1; }
done

python3 - "$work" "$rounds" <<'EOF'
import json, os, statistics, sys

work, rounds = sys.argv[1], int(sys.argv[2])
# The yardstick's time on the machine the bars were set on (kYardstickNanos in bench/BenchBars.h).
yardstick_nanos = 1.9e6
figures = {}
python_figures = {}
errors = {}
try:
    for round in range(1, rounds + 1):
        runs_of_round = json.load(open(os.path.join(work, "bench%d.json" % round)))["benchmarks"]
        runs_of_round += json.load(open(os.path.join(work, "bench_eof%d.json" % round)))["benchmarks"]
        for run in runs_of_round:
            if run.get("run_type", "iteration") != "iteration":
                continue
            if run.get("error_occurred"):
                errors[run["name"]] = run.get("error_message", "error")
                continue
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
            figures.setdefault(run["name"], []).append(run["real_time"] * scale)
            for counter in ("heapGrowth_KiB", "peakGrowth_MiB", "allocsPerItem"):
                if counter in run:
                    figures.setdefault(run["name"] + "/" + counter, []).append(run[counter])
        for name in ("python%d.json", "python_eof%d.json"):
            for key, value in json.load(open(os.path.join(work, name % round))).items():
                python_figures.setdefault(key, []).append(value)
except (OSError, ValueError, KeyError) as error:
    sys.exit("no benchmark results: %s" % error)
counters = ("_KiB", "_MiB", "allocsPerItem")
runs = {name: statistics.median(values) for name, values in figures.items() if not name.endswith(counters)}
python = {name: statistics.median(values) for name, values in python_figures.items()}

def nanos(name):
    return runs.get(name)

missed = 0
def bar(label, value, limit, unit):
    global missed
    if value is None:
        print("%-64s %s" % (label, "not run"))
        missed += 1
        return
    ok = value <= limit
    missed += 0 if ok else 1
    print("%-64s %10.3f %-3s (bar %.2f) %s" % (label, value, unit, limit, "ok" if ok else "MISSED"))

def ratio(a, b):
    return None if a is None or b is None or b <= 0 else a / b

def scaling(name, big, small):
    return ratio(nanos("%s/%d/manual_time" % (name, big)), nanos("%s/%d/manual_time" % (name, small)))

def ms(value):
    return None if value is None else value / 1e6

big = nanos("BM_TemplateOptimisedArray/1000000/iterations:5/manual_time")
small = nanos("BM_TemplateOptimisedArray/10000/iterations:5/manual_time")
growth = figures.get("BM_TemplateOptimisedArray/1000000/iterations:5/manual_time/heapGrowth_KiB")
growth = max(growth) if growth else None
yardstick = nanos("BM_Yardstick")
print()
print("Figures (medians of %d rounds)" % rounds)
for name in sorted(runs):
    print("  %-62s %10.3f ms" % (name, ms(nanos(name))))
print("  %-62s %10.3f ms" % ("python3 element loop (d)", ms(python["element"])))
print("  %-62s %10.3f ms" % ("python3 int64 while loop (e)", ms(python["int64"])))
print("  %-62s %10.3f ms" % ("python3 element loop in a function (reference)", ms(python["element_in_function"])))
print("  %-62s %10.3f ms" % ("python3 int64 loop in a function (g)", ms(python["int64_in_function"])))
print("  %-62s %10.3f ms" % ("python3 string building loop (h)", ms(python["strings"])))
print("  %-62s %10.3f ms" % ("python3 iter_unpack of 10,000,000 records into a list (f)", ms(python["eof"])))
print("  %-62s %10.3f MiB" % ("python3 peak memory of that (f)", python["eof_peak"] / 1048576.0))
eof_name = "BM_TemplateRecordsToEof/iterations:1/manual_time"
eof_peak = figures.get(eof_name + "/peakGrowth_MiB")
eof_peak = statistics.median(eof_peak) if eof_peak else None
if eof_peak is not None:
    print("  %-62s %10.3f MiB" % ("template peak memory (f)", eof_peak))
print()
print("Allocations through operator new per record or loop iteration (medians)")
for name in sorted(figures):
    if name.endswith("/allocsPerItem"):
        print("  %-62s %10.3f" % (name[:-len("/allocsPerItem")], statistics.median(figures[name])))
for name, message in sorted(errors.items()):
    print("  %-62s ERROR %s" % (name, message))
print()
print("Bars")
# Against the yardstick of the same runs, read as a time on the machine the bars were set on.
bar("(a) REC recs[1000000] after compile (yardstick ms)",
    None if ratio(big, yardstick) is None else ratio(big, yardstick) * yardstick_nanos / 1e6, 20.0, "ms")
bar("(a) recs[1000000] / recs[10000]", ratio(big, small), 2.0, "x")
bar("(a) memory beyond the file cache", None if growth is None else growth / 1024.0, 1.0, "MiB")
bar("(b) element by element 1,000,000 / 100,000", scaling("BM_TemplateElementArray", 1000000, 100000), 10.5, "x")
bar("(c) on demand 1,000,000 / 100,000", scaling("BM_TemplateOnDemandLoop", 1000000, 100000), 10.5, "x")
bar("(d) recs[i].a loop / python3",
    ratio(nanos("BM_TemplateElementReadLoop/iterations:3/manual_time"), python["element"]), 1.0, "x")
bar("(e) int64 loop / python3",
    ratio(nanos("BM_TemplateInt64Loop/10000000/iterations:2/manual_time"), python["int64"]), 0.7, "x")
bar("(g) int64 loop in a function / python3 in a function",
    ratio(nanos("BM_TemplateInt64LoopInFunction/10000000/iterations:2/manual_time"), python["int64_in_function"]),
    0.8, "x")
bar("(h) string building / python3",
    ratio(nanos("BM_TemplateStringBuilding/1000000/iterations:2/manual_time"), python["strings"]), 1.2, "x")
bar("(f) 10,000,000 records to the end of the file / python3", ratio(nanos(eof_name), python["eof"]), 10.0, "x")
bar("(f) its peak memory / python3's", ratio(eof_peak, python["eof_peak"] / 1048576.0), 3.0, "x")
missed += len(errors)
sys.exit(1 if missed else 0)
EOF
compare_status=$?

if [ $compare_status -ne 0 ]; then
    echo "template_bench: a bar was missed"
    exit 1
fi
echo "template_bench: every bar met"
