# The two commands of the README: `make run` and `make test`.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
DEMO       := $(BUILD)/demo

.PHONY: all deps build run test test-fast bench fuzz install clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Writes the demo BBS (drive C: under $(DEMO)/c) and runs xferby on it; the
# report lands in $(DEMO)/XFERBY.TXT.
run: build
	@$(BUILD)/make_demo_bbs $(DEMO)
	@cd $(DEMO) && XFERBY_DRIVE_C=$(CURDIR)/$(DEMO)/c ../xferby 'C:\BBS'

# The whole suite, then again under AddressSanitizer and UBSan.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DXFERBY_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

install: build
	@cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-fuzz

# The report phase against the I/O floor and the naive reader, then the peak
# memory of whole runs, on generated BBSes kept in build-bench (written once).
BENCH_BUILD := build-bench
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DXFERBY_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS) --target xferby xferby_bench make_large_bbs
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/large-bbs 500 2000
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/small-bbs 5 2000
	@$(BENCH_BUILD)/bench/xferby_bench --bbs=$(BENCH_BUILD)/large-bbs
	@bench/peak_memory.sh $(BENCH_BUILD)
