#!/bin/sh
# Runs the suite of one build tree through ctest and prints what a person
# needs: failures in full and ctest's summary. The whole log stays in
# BUILD_DIR/ctest.log.
# Usage: run-tests.sh BUILD_DIR JOBS
set -u
build=$1
jobs=$2
log="$build/ctest.log"
echo "Testing $build ($(cd "$build" && ctest -N | sed -n 's/^Total Tests: //p') tests)..."
(cd "$build" && ctest --output-on-failure -j"$jobs") >"$log" 2>&1
code=$?
# Leave out the lines of tests that started or passed; keep the rest.
grep -v -E '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$|^Test project ' "$log" |
  sed -E 's/ \.{4,}/ .../; /^$/N; /^\n$/D'
[ $code -eq 0 ] || echo "The whole log: $log"
exit $code
