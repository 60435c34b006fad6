#!/bin/sh
# Runs the suite of one build tree through ctest and prints what a person
# needs: failures in full, why each skipped test was skipped, and ctest's
# summary. The whole log stays in BUILD_DIR/ctest.log.
# Usage: run-tests.sh BUILD_DIR JOBS
set -u
build=$1
jobs=$2
log="$build/ctest.log"
echo "Testing $build ($(cd "$build" && ctest -N | sed -n 's/^Total Tests: //p') tests)..."
(cd "$build" && ctest --output-on-failure -j"$jobs") >"$log" 2>&1
code=$?
# Leave out the lines of tests that started, passed or were skipped (the
# skipped ones are listed below with their reasons); keep the rest.
grep -v -E '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*[ .](Passed|\*\*\*Skipped) +[0-9.]+ sec$|^Test project |^The following tests did not run:$|\(Skipped\)$' "$log" |
  sed -E 's/ \.{4,}/ .../; /^$/N; /^\n$/D'
# A skipped test's reason is in its own output, which ctest keeps only for
# failures: run each skipped test once more on its own to show the reason.
sed -n -E 's/^[[:space:]]+([0-9]+) - ([^ ]*).* \(Skipped\)$/\1 \2/p' "$log" |
  while read -r number name; do
    [ -n "${shown:-}" ] || { echo "Skipped, and why:"; shown=1; }
    reason=$( (cd "$build" && ctest -I "$number,$number" -V 2>&1) |
      sed -n -E "/^$number: .*: Skipped\$/{n;s/^$number: //p;q}")
    echo "  $name: ${reason:-(no reason given)}"
  done
[ $code -eq 0 ] || echo "The whole log: $log"
exit $code
