# The two commands of the README: `make run` and `make test`.
MAKEFLAGS += --no-print-directory
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
DEMO       := $(BUILD)/demo
# Recipes take paths from the environment ("$$BUILD"), so a directory with a
# blank or a quote in its name is one word to the shell.
export BUILD ASAN_BUILD DEMO

.PHONY: all deps configure build run test test-fast bench fuzz install package clean docs-images

all: build

# What each command installs (tools/install-deps.sh says what is in each
# set): building and running need the least; the tests and the package add
# their own. A target's set reaches the targets it depends on.
DEPS = run
test test-fast: DEPS := test
package: DEPS := package
deps:
	@tools/install-deps.sh $(DEPS)

# A build tree already set up is left as it is (the build itself notices
# changed CMake files), so `make install BUILD=build-asan` keeps its type.
# The tests are built when GoogleTest is there; `make test` asks for them,
# so a tree first set up by `make run` gains them then.
TESTS_OPTION =
test test-fast: TESTS_OPTION := -DXFERBY_TESTS=ON
configure: deps
	@if [ ! -f "$$BUILD/CMakeCache.txt" ]; then \
	  cmake -S . -B "$$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TESTS_OPTION) >/dev/null; \
	elif [ -n "$(TESTS_OPTION)" ]; then cmake -S . -B "$$BUILD" $(TESTS_OPTION) >/dev/null; fi

build: configure
	@cmake --build "$$BUILD" -j$(JOBS)

# Builds only the program and the demo writer, writes the demo BBS (drive
# C: under $(DEMO)/c) and runs xferby on it; the report lands in
# $(DEMO)/XFERBY.TXT, which the last lines name.
run: configure
	@cmake --build "$$BUILD" -j$(JOBS) --target xferby make_demo_bbs
	@"$$BUILD/make_demo_bbs" "$$DEMO"
	@cd "$$DEMO" && XFERBY_DRIVE_C="$$PWD/c" ../xferby 'C:\BBS'; code=$$?; \
	if [ $$code -eq 0 ]; then \
	  echo "The report is $$DEMO/XFERBY.TXT (code page 437 with ANSI colours); look at it with:"; \
	  echo "  iconv -f CP437 -t UTF-8 $$DEMO/XFERBY.TXT | less -R"; \
	else \
	  echo "xferby ended with exit code $$code (see Exit codes in doc/guide.md)."; \
	fi; exit $$code

# The whole suite, then again under AddressSanitizer and UBSan. Each prints
# its failures in full and ctest's summary; the whole log is in
# <build>/ctest.log.
test: build
	@tools/run-tests.sh "$$BUILD" $(JOBS)
	@cmake -S . -B "$$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DXFERBY_SANITIZE=ON >/dev/null
	@cmake --build "$$ASAN_BUILD" -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 tools/run-tests.sh "$$ASAN_BUILD" $(JOBS)

test-fast: build
	@tools/run-tests.sh "$$BUILD" $(JOBS)

# PREFIX is where the program goes (bin/, share/man/man1/); DESTDIR, when
# set, is put in front of it, as packaging tools expect. The programs are
# installed stripped.
PREFIX  ?= /usr/local
DESTDIR ?=
export PREFIX DESTDIR
install: configure
	@cmake --build "$$BUILD" -j$(JOBS) --target xferby xferstat
	@cmake --install "$$BUILD" --prefix "$$PREFIX" --strip

# The Debian package of both programs, made by CPack from the install rules
# (packaging/ holds its own files), in PACKAGE_DIR (default
# <build>/package); the last line names it.
PACKAGE_DIR ?=
export PACKAGE_DIR
package: configure
	@cmake --build "$$BUILD" -j$(JOBS) --target xferby xferstat
	@dir=$${PACKAGE_DIR:-$$BUILD/package}; mkdir -p "$$dir" && dir=$$(cd "$$dir" && pwd) && \
	rm -f "$$dir"/*.deb && \
	(cd "$$BUILD" && cpack -G DEB -B "$$dir") >"$$dir/cpack.log" 2>&1 || { cat "$$dir/cpack.log"; exit 1; }; \
	for deb in "$$dir"/*.deb; do echo "The package is $$deb; install it with: dpkg -i $$deb"; done

# The pictures in doc/images/, made anew from the demo host by the
# project's own programs (tools/docs-images.sh says how).
docs-images: DEPS := docs
docs-images: TESTS_OPTION := -DXFERBY_TESTS=ON
docs-images: configure
	@cmake --build "$$BUILD" -j$(JOBS) --target xferby xferstat make_demo_bbs terminal_picture page_picture
	@tools/docs-images.sh "$$BUILD"

clean:
	rm -rf "$$BUILD" "$$ASAN_BUILD" build-bench build-fuzz

# The report phase against the I/O floor and the naive reader, the peak
# memory of whole runs, the terminal face against the scripted one, and
# whole runs at scale (names in another case, a cold cache, 10,000,000
# entries, calls per area), on generated BBSes kept in build-bench (written
# once; about 1.8 GB).
BENCH_BUILD := build-bench
# Processor-time figures are taken on one processor (the last, or
# BENCH_CPU=N), as the goals are stated; the cold runs, whose read-ahead and
# readers are threads, are not pinned.
BENCH_CPU ?= $(shell echo $$(( $$(nproc) - 1 )))
PIN       := $(shell command -v taskset >/dev/null 2>&1 && echo taskset -c $(BENCH_CPU))
bench: DEPS := bench
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DXFERBY_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS) --target xferby xferby_bench make_large_bbs xferby_terminal_timing \
	  xferstat cpu_time xferby_scale_bench
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/large-bbs 500 2000
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/small-bbs 5 2000
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/huge-bbs 500 20000
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/areas-20000 20000 50
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/many-exact 30000 10
	@$(BENCH_BUILD)/tools/make_large_bbs $(BENCH_BUILD)/many-lower 30000 10 lower
	@$(PIN) $(BENCH_BUILD)/bench/xferby_bench --bbs=$(BENCH_BUILD)/large-bbs
	@bench/peak_memory.sh $(BENCH_BUILD)
	@$(BENCH_BUILD)/bench/xferby_terminal_timing $(BENCH_BUILD)/xferby $(BENCH_BUILD)/large-bbs
	@$(PIN) bench/xferstat_bench.sh $(BENCH_BUILD)
	@$(PIN) $(BENCH_BUILD)/bench/xferby_scale_bench $(BENCH_BUILD)/xferby $(BENCH_BUILD) 7 13
	@$(BENCH_BUILD)/bench/xferby_scale_bench $(BENCH_BUILD)/xferby $(BENCH_BUILD) 7 24

# Every fuzz target under AddressSanitizer and UBSan, FUZZ_SECONDS each
# (default 60). The corpus grows in build-fuzz/corpus/<target>, findings
# land in build-fuzz/crashes/<target>, and each run's log (with its
# number of executions) in build-fuzz/logs/<target>.log.
FUZZ_BUILD   := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= status_fuzzer area_walk_fuzzer listing_scan_fuzzer text_helpers_fuzzer dos_path_fuzzer xferstat_fuzzer
fuzz: DEPS := fuzz
fuzz: deps
	@CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DXFERBY_FUZZ=ON -DXFERBY_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_all
	@$(FUZZ_BUILD)/fuzz/write_fuzz_seeds $(FUZZ_BUILD)/corpus
	@mkdir -p $(FUZZ_BUILD)/logs; failed=; \
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/crashes/$$t; \
	  echo "fuzz: $$t, $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ $(FUZZ_BUILD)/corpus/$$t \
	    >$(FUZZ_BUILD)/logs/$$t.log 2>&1 || failed="$$failed $$t"; \
	  grep -E '^(stat::number_of_executed_units|SUMMARY)' $(FUZZ_BUILD)/logs/$$t.log; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: findings in$$failed (see $(FUZZ_BUILD)/crashes)"; exit 1; fi
