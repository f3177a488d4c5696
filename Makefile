# Set-up, build and test in one command each; see README.md.
JOBS  ?= $(shell nproc)
# Tests spend much of their run waiting on timers, child programs and X servers: four times as many as there are
# cores keep the cores busy (on two cores a third less time than one per core with twice as many, 8 % less again
# with three times and 4 % less with four). At most eight more than the cores, so that a large machine's memory
# holds the sanitized programs and the editors they start.
TEST_JOBS ?= $(shell j=$(JOBS); t=$$((j * 4)); [ $$t -gt $$((j + 8)) ] && t=$$((j + 8)); echo $$t)
CMAKE ?= cmake
# ctest forks itself for every test it starts, eight thousand times a run, and a fork copies the page tables of its
# heap (tens of megabytes of test lists): in huge pages that takes a fraction of the kernel time (on two cores, 5,200
# of the per-case tests took 13-15 s instead of 23-34). The tests inherit the setting, which changes little there: the
# sanitized programs bring their own allocator, and the plain ones (the shell, the X server) keep small heaps. The
# benchmarks drop it (bench/CMakeLists.txt), so that their figures are taken with the allocator users get.
CTEST ?= GLIBC_TUNABLES=glibc.malloc.hugetlb=1 ctest

# Let ccache share results between clones of the tree (CI builds a fresh clone each time).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# On a miss ccache would run the preprocessor once more to look for a result under the preprocessed text, which
# only a change of a header's comments within its lines finds (a clone's objects match directly: no path of the
# tree reaches a command line); in depend mode it reads the compiler's own dependency file instead. That is a third
# of a CPU-second per unit, two CPU-minutes of a cold build; a fresh clone still finds every object directly.
export CCACHE_DEPEND := 1

.PHONY: all deps build run test test-opt tsan bench fuzz clean screenshot

all: build

deps:
	@bash scripts/install-deps.sh

build-release/build.ninja:
	$(CMAKE) -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYQ_BUILD_TESTS=OFF -DZYQ_BUILD_BENCH=OFF

build: deps build-release/build.ninja
	$(CMAKE) --build build-release -j $(JOBS)

# Starts the editor; on a machine without a display it runs under a virtual one.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then ./build-release/bin/zyqeditor; \
	else xvfb-run -a ./build-release/bin/zyqeditor; fi

# docs/screenshot.png: the optimised program on a small bitmap with a template run, under a virtual display.
screenshot: build
	bash scripts/make-screenshot.sh build-release/bin/zyqeditor docs/screenshot.png

# The sanitizer build compiles with clang, whose code generation at -O0 takes a unit of sixteen test files in half
# of GCC's time (docs/BUILDING.md); the optimised builds keep GCC, so both compilers see every file.
SANITIZE_CC  ?= clang-16
SANITIZE_CXX ?= clang++-16

build/build.ninja:
	$(CMAKE) -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYQ_SANITIZE=address,undefined -DZYQ_WERROR=ON \
		-DCMAKE_C_COMPILER=$(SANITIZE_CC) -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX)

# Every unit test, built optimised with AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors, in
# build/, after a check that every source is formatted. Of the benchmarks only their shared main and one of them are
# compiled there, to prove that what they build on still builds; `make bench` builds and runs them all.
test: deps build/build.ninja
	bash scripts/format-check.sh
	$(CMAKE) --build build -j $(JOBS)
	cd build && $(CTEST) -LE bench --output-on-failure -j $(TEST_JOBS)

build-opt/build.ninja:
	$(CMAKE) -S . -B build-opt -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The same tests optimised without sanitizers, as users run the program: a test that races the speed of the build
# shows here, where the operations it means to catch run several times faster.
test-opt: deps build-opt/build.ninja
	$(CMAKE) --build build-opt -j $(JOBS)
	cd build-opt && $(CTEST) -LE bench --output-on-failure -j $(TEST_JOBS)

build-tsan/build.ninja:
	$(CMAKE) -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZYQ_SANITIZE=thread -DZYQ_BUILD_BENCH=OFF

# The same tests under ThreadSanitizer, for threaded code.
tsan: deps build-tsan/build.ninja
	$(CMAKE) --build build-tsan -j $(JOBS)
	cd build-tsan && $(CTEST) -LE bench --output-on-failure -j $(JOBS)

# Optimised benchmarks, in build-bench/bench; each fails when it misses its bar. The tests are configured for the
# language's test driver some benchmarks run, but only the benchmarks and what they link are built.
bench: deps
	$(CMAKE) -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYQ_BUILD_TESTS=ON
	$(CMAKE) --build build-bench -j $(JOBS) --target zyq_benches
	cd build-bench && $(CTEST) -L bench --output-on-failure
	bash bench/template_bench.sh build-bench

FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 600

$(FUZZ_BUILD)/build.ninja:
	$(CMAKE) -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DZYQ_FUZZ=ON -DZYQ_SANITIZE=address,undefined

# Fuzzes the template compiler for FUZZ_TIME seconds (default ten minutes), starting from the stored corpus; new
# inputs collect in $(FUZZ_BUILD)/corpus, findings in $(FUZZ_BUILD)/findings.
fuzz: deps $(FUZZ_BUILD)/build.ninja
	$(CMAKE) --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_template_compile
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	QT_QPA_PLATFORM=offscreen ./$(FUZZ_BUILD)/fuzz/fuzz_template_compile -max_total_time=$(FUZZ_TIME) -timeout=10 \
		-rss_limit_mb=2048 -dict=fuzz/template_compile.dict -artifact_prefix=$(FUZZ_BUILD)/findings/ \
		$(FUZZ_BUILD)/corpus fuzz/corpus/template_compile

clean:
	rm -rf build build-release build-opt build-tsan build-bench build-fuzz
