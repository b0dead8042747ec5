# The whole set-up: `make play` and `make test` install what is missing, build and run.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: deps configure build play test test-asan bench fuzz clean format

deps:
	@scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# With no display: a headless demo on a scratch profile that plays through the menus, drives
# the tutorial and comes back to the menu; its result and menu lines are the report.
play: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  tmp=$$(mktemp -d); \
	  echo "no display: a headless demo through the menus (the tutorial drive)"; \
	  $(BUILD)/bin/kerbside --headless --demo --seed 1 \
	    --profile $$tmp/profile.sqlite $(ARGS); status=$$?; \
	  rm -rf $$tmp; exit $$status; \
	else \
	  $(BUILD)/bin/kerbside $(ARGS); \
	fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# The whole suite, the route demo drives included, built with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (the asan preset, optimised with debug info);
# any report fails its test. The options and the third-party suppressions are set on every test
# by tests/CMakeLists.txt. ASAN_JOBS sets the build and test jobs (four unless given).
ASAN_JOBS ?= 4
CCACHE    := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

test-asan: deps
	@cmake --preset asan $(CCACHE) >/dev/null
	@cmake --build --preset asan -j $(ASAN_JOBS)
	@ctest --preset asan -j $(ASAN_JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

# The libFuzzer targets of fuzz/ in build/fuzz (clang, the "fuzz" preset), each run for
# FUZZ_SECONDS from seeds out of the regular build's asset tree, FUZZ_JOBS at once; fails on
# any finding.
# A long run: make fuzz FUZZ_SECONDS=3600 (FUZZ_RUNS=10000000 also ends a target after that
# many executions). One target: make fuzz FUZZ_TARGETS=fuzz_mesh.
FUZZ_SECONDS ?= 10
FUZZ_RUNS    ?=
FUZZ_JOBS    ?= 3
FUZZ_TARGETS ?=
FUZZ_CCACHE  := $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fuzz: build
	@scripts/deps.sh fuzz
	@cmake --preset fuzz $(FUZZ_CCACHE) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz-targets
	@fuzz/collect_seeds.sh $(BUILD)/assets fuzz/seeds build/fuzz/fuzz-seeds
	@FUZZ_RUNS=$(FUZZ_RUNS) fuzz/run_fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
