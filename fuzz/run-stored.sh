#!/usr/bin/env bash
# Fuzzes stored binary documents for SECONDS, then judges what the fuzzer kept by the program.
#
# Open CASCADE's readers fault on many damaged files (a destructor that throws as the binary
# reader cleans up, which ends the process through std::terminate), and the program contains
# those: one line, status 2. In the fuzz target they end the input's run, so the fuzzer runs
# in processes of its own (-fork), keeps every such input and goes on. Each input it kept is
# then read by the program, under the same sanitizers: the run fails for any that the program
# does not end with a status of its own (0, 2, or 5 for its deadline), or on which a sanitizer
# reports.
#
# usage: fuzz/run-stored.sh BUILD_DIR SECONDS JOBS   (ASAN_OPTIONS, UBSAN_OPTIONS as for the fuzzer)
set -uo pipefail

build=${1:?usage: run-stored.sh BUILD_DIR SECONDS JOBS}
seconds=${2:?usage: run-stored.sh BUILD_DIR SECONDS JOBS}
jobs=${3:?usage: run-stored.sh BUILD_DIR SECONDS JOBS}
seeds=$(cd "$(dirname "$0")" && pwd)/stored-corpus
mkdir -p "$build/stored-corpus" "$build/stored-found"
rm -f "$build"/stored-found/*

# The fuzzer checks the time only between the runs of its processes: a stop at the time given
# keeps the whole run within it.
timeout --signal=INT "$((seconds + 10))" \
  "$build/bin/quorinxde_fuzz_stored" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=60 \
  -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/stored-found/" \
  "$build/stored-corpus" "$seeds" 2>&1 | grep -E '^(#[0-9]+.*DONE|INFO: fuzzed|stat::|==[0-9]+== ERROR|SUMMARY)' | tail -n 20

failed=0
found=0
for input in "$build"/stored-found/*; do
  [ -f "$input" ] || continue
  found=$((found + 1))
  copy=$build/stored-found/replay.xbf
  cp "$input" "$copy"
  ASAN_OPTIONS=${ASAN_OPTIONS:-}:exitcode=99 UBSAN_OPTIONS=${UBSAN_OPTIONS:-}:exitcode=99 \
    timeout 60 "$build/bin/quorinxde" stats -q --timeout 10 "$copy" > /dev/null 2> "$build/stored-found/replay.err"
  status=$?
  case $status in
    0|2|5) ;;
    *) echo "fuzz-stored: the program ends with status $status on $input:"; tail -n 20 "$build/stored-found/replay.err"; failed=1 ;;
  esac
  rm -f "$copy"
done
echo "fuzz-stored: $found inputs the fuzz target could not run through; the program $( [ $failed = 0 ] && echo contains every one || echo does not contain them all)"
exit $failed
