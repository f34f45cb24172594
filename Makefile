# Front door: each target installs what it needs, configures, builds, then acts.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build test run gui install package bench test-tsan test-asan fuzz format format-check clean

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

# The programs, data files, desktop entry, icons, manual pages and completion under PREFIX
# (DESTDIR, when set, is put before it, as for a staged install).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package tessaly_<version>_<arch>.deb, in $(BUILD), everything under /usr.
package: build
	@cmake --build $(BUILD) --target package

# The engine's benchmarks, then a run from the window (off screen) against the same run headless.
bench: build
	@$(BUILD)/bench/tessaly_bench
	@if [ -x $(BUILD)/bench/tessaly_window_bench ]; then \
	  export XDG_RUNTIME_DIR=$$(mktemp -d) && $(BUILD)/bench/tessaly_window_bench; fi

# The run-control tests (label runctl) under ThreadSanitizer. Qt stays out: its libraries are
# not instrumented, and these tests reach the window only through the scripted platform.
# Only the programs that carry the label are built: add a program here when it gets it.
TSAN_TESTS ?= test_named_locks test_lock_messages test_run_commands test_results_sequence test_parallel_run \
  test_placing_commands
test-tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_BUILD_BENCH=OFF \
	  -DTESSALY_BUILD_GUI=OFF -DCMAKE_CXX_FLAGS="-fsanitize=thread -g" >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS)
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 $(TSAN_OPTIONS)" \
	  ctest --output-on-failure -j $(JOBS) -L runctl

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset, a
# Debug build in build-asan); a report of either fails its test, and LeakSanitizer excuses
# only libfontconfig (scripts/lsan.supp).
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The libFuzzer targets (clang, every library instrumented) in build-fuzz, each run for
# FUZZ_SECONDS from its seeds in fuzz/corpus/; FUZZ_JOBS of them at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?= configuration_file configuration_json startup_file colour_file names_file parse_length free_format \
  settings_dialogs define_dialogs batch_options
fuzz:
	@scripts/install-deps fuzz
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DTESSALY_BUILD_FUZZ=ON -DTESSALY_BUILD_TESTS=OFF \
	  -DTESSALY_BUILD_BENCH=OFF -DTESSALY_BUILD_GUI=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run_fuzzers build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Every C++ file the project tracks, in the one format of .clang-format: `format` rewrites them,
# `format-check` fails naming each file that is out of format.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')
format: deps
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) build-tsan build-asan build-fuzz
