#!/usr/bin/env bash
# Runs every test: installs what is missing (Debian packages, the page's npm packages), builds the
# normal and the sanitizer tree, runs ctest in both (the browser tests too), runs the tests that
# compute on threads under ThreadSanitizer, then each fuzz target for 60 seconds (a finding fails
# the run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/web-setup.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
for kind in normal asan; do
  echo "=== $kind build ==="
  scripts/build.sh "$kind"
  dir=build; [ "$kind" = asan ] && dir=build-asan
  (cd "$dir" && ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)")
done
echo "=== the balance's threads under ThreadSanitizer ==="
# Only the balance's run tests (the driver, its thread runner, one thread against many): the
# tree builds just that program and what it links.
scripts/build.sh tsan test_heliaris_balance_run
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" \
    -R '^(DriverTest|ProtocolTest|HousesTest|FaultTest|ParallelTest|ThreadRunnerTest)\.')
echo "=== fuzz targets, 60 s each ==="
scripts/fuzz.sh 60
