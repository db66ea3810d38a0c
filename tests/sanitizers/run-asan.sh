#!/usr/bin/env bash
# Runs the test suite of an AddressSanitizer build (with UndefinedBehaviorSanitizer and leak
# detection) in up to three runs, each cheaper than one run that records every allocation's
# stack with the exact unwinder, which makes the suite about six times slower.
#
# Open CASCADE is built without frame pointers, so the fast unwinder stops at its allocator
# and a leak of Open CASCADE's own is reported without the function that the suppressions
# name. The suite runs with the fast unwinder first; only the tests that failed run again with
# the exact unwinder, 12 frames deep, and those that still fail with the sanitizer's default
# of 30 frames. A test passes only as one run with 30 exact frames would pass it: memory errors
# are found the same with either unwinder, and fewer frames can only match fewer suppressions.
#
# usage: tests/sanitizers/run-asan.sh BUILD_DIR JOBS
set -uo pipefail

build=${1:?usage: run-asan.sh BUILD_DIR JOBS}
jobs=${2:?usage: run-asan.sh BUILD_DIR JOBS}
here=$(cd "$(dirname "$0")" && pwd)
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
checks=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1

runs=(fast_unwind_on_malloc=1 fast_unwind_on_malloc=0:malloc_context_size=12 fast_unwind_on_malloc=0:malloc_context_size=30)
names=("the fast unwinder" "the exact unwinder, 12 frames" "the exact unwinder, 30 frames")
last=$((${#runs[@]} - 1))
mkdir -p "$build/Testing"
for run in $(seq 0 "$last"); do
  arguments=(--test-dir "$build" -j "$jobs")
  if [ "$run" -eq 0 ]; then
    echo "test-asan: the whole suite with ${names[$run]}"
  else
    arguments+=(--rerun-failed)
    echo "test-asan: the tests that failed, again with ${names[$run]}"
  fi
  if [ "$run" -eq "$last" ]; then
    ASAN_OPTIONS=$checks:${runs[$run]} exec ctest "${arguments[@]}" --output-on-failure
  fi
  log=$build/Testing/asan-run-$((run + 1)).log
  if ASAN_OPTIONS=$checks:${runs[$run]} ctest "${arguments[@]}" > "$log" 2>&1; then
    grep -E 'tests passed' "$log" || true
    exit 0
  fi
  echo "test-asan: $(wc -l < "$build/Testing/Temporary/LastTestsFailed.log") failed (their output: $log)"
done
