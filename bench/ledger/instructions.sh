#!/usr/bin/env bash
# The adding thread's instructions per addition, cache off and cache on, counted by callgrind
# inside zyr_ledger_tx_add alone (the signer's workers and the database's worker are other
# threads and are not counted). Unlike the timings, the count does not move with the speed the
# machine gives a processor at the moment, so it shows what the cache adds to the add path.
# Usage: bench/ledger/instructions.sh [path to bench_ledger] [transfers, default 3000]
# Takes a few minutes: every signature is made and checked under callgrind.
set -euo pipefail
bench=${1:-build-bench/bench/ledger/bench_ledger}
count=${2:-3000}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
[ -x "$bench" ] || { echo "no bench program at $bench" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
declare -A ir pid
for run in off on; do
    valgrind --tool=callgrind --separate-threads=yes --toggle-collect=zyr_ledger_tx_add \
        --callgrind-out-file="$out/$run.%p" "$bench" --count "$count" --only "$run" >"$out/$run.log" 2>&1 &
    pid[$run]=$!
done
for run in off on; do
    wait "${pid[$run]}" || { echo "the cache-$run run failed:" >&2; tail -20 "$out/$run.log" >&2; exit 1; }
done
for run in off on; do
    # The adding thread is the program's first thread: its file ends in -01.
    f=$(ls "$out/$run".*-01)
    ir[$run]=$(awk '/^summary:/ {print $2; exit}' "$f")
    awk -v r="$run" -v i="${ir[$run]}" -v n="$count" \
        'BEGIN { printf "cache %-3s  %10.0f instructions per addition (%d in %d additions)\n", r, i / n, i, n }'
done
awk -v a="${ir[on]}" -v b="${ir[off]}" 'BEGIN { printf "cache on / cache off  %.3f\n", a / b }'
