#!/bin/sh
# Throughput of `quorinxde batch` on the STEP corpus: files per second with one worker and
# with N workers, and how close N workers come to N times one. Not a test.
#
# usage: bench/batch_throughput.sh QUORINXDE [CORPUS_DIR] [N...]
#   CORPUS_DIR  default $QUORINXDE_CORPUS, else ../shared/data/step beside the project
#   N           worker counts besides 1; default the number of cores
# Each run reads the corpus repeated until there are at least 8 inputs per worker of the
# largest N, so that the last inputs' tail is small next to the run; every count runs the
# same list. Prints one line per count and writes them as JSON lines to $BATCH_BENCH_OUT
# (default batch-bench.jsonl in the working directory).
set -eu

TOOL=${1:?usage: $0 QUORINXDE [CORPUS_DIR] [N...]}
shift
HERE=$(cd "$(dirname "$0")/.." && pwd)
CORPUS=${1:-${QUORINXDE_CORPUS:-$HERE/../shared/data/step}}
[ $# -gt 0 ] && shift
COUNTS=${*:-$(nproc)}
OUT=${BATCH_BENCH_OUT:-batch-bench.jsonl}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

find "$CORPUS" -maxdepth 1 -type f \( -name '*.step' -o -name '*.stp' \) | sort > "$WORK/corpus"
FILES=$(wc -l < "$WORK/corpus")
[ "$FILES" -gt 0 ] || { echo "$0: no .step or .stp files in $CORPUS" >&2; exit 1; }
LARGEST=1
for N in $COUNTS; do [ "$N" -gt "$LARGEST" ] && LARGEST=$N; done
: > "$WORK/list"
while [ "$(wc -l < "$WORK/list")" -lt $((8 * LARGEST)) ]; do cat "$WORK/corpus" >> "$WORK/list"; done
INPUTS=$(wc -l < "$WORK/list")

now() { date +%s.%N; }

# Runs the batch with N workers; prints its wall seconds.
run() {
  START=$(now)
  "$TOOL" batch -q --jobs "$1" --json-lines "$WORK/records" "@$WORK/list" || {
    echo "$0: the batch with --jobs $1 failed:" >&2
    grep -v '"status":"ok"' "$WORK/records" | head -3 >&2
    exit 1
  }
  END=$(now)
  [ "$(wc -l < "$WORK/records")" -eq "$INPUTS" ] || { echo "$0: records missing" >&2; exit 1; }
  awk -v s="$START" -v e="$END" 'BEGIN { print e - s }'
}

echo "corpus: $CORPUS ($FILES files, $INPUTS inputs per run)"
ONE=$(run 1)
: > "$OUT"
report() {
  awk -v n="$1" -v s="$2" -v one="$ONE" -v inputs="$INPUTS" 'BEGIN {
    speedup = one / s
    printf "jobs %3d: %7.2f s, %7.2f files/s, speed-up %5.2f, %5.2f of N\n", n, s, inputs / s, speedup, speedup / n
    printf "{\"jobs\":%d,\"inputs\":%d,\"seconds\":%.4f,\"files_per_second\":%.3f,\"speedup\":%.3f,\"efficiency\":%.3f}\n", \
           n, inputs, s, inputs / s, speedup, speedup / n > "/dev/stderr"
  }' 2>> "$OUT"
}
report 1 "$ONE"
for N in $COUNTS; do
  [ "$N" -eq 1 ] && continue
  report "$N" "$(run "$N")"
done
