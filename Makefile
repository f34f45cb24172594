# Front door: each target installs what it needs, configures, builds, then acts.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build test run gui bench test-tsan clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@cd $(BUILD)/run && ../bin/tessaly-batch --repeatable

gui: build
	@cd $(BUILD)/run && ../bin/tessaly

# The engine's benchmarks, then a run from the window (off screen) against the same run headless.
bench: build
	@$(BUILD)/bench/tessaly_bench
	@if [ -x $(BUILD)/bench/tessaly_window_bench ]; then \
	  export XDG_RUNTIME_DIR=$$(mktemp -d) && $(BUILD)/bench/tessaly_window_bench; fi

# The run-control tests (label runctl) under ThreadSanitizer. Qt stays out: its libraries are
# not instrumented, and these tests reach the window only through the scripted platform.
# Only the programs that carry the label are built: add a program here when it gets it.
TSAN_TESTS ?= test_named_locks test_lock_messages test_run_commands test_results_sequence
test-tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_BUILD_BENCH=OFF \
	  -DTESSALY_BUILD_GUI=OFF -DCMAKE_CXX_FLAGS="-fsanitize=thread -g" >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS)
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 $(TSAN_OPTIONS)" \
	  ctest --output-on-failure -j $(JOBS) -L runctl

clean:
	rm -rf $(BUILD) build-tsan
