#!/usr/bin/env bash
# Builds and runs the JSON engine benchmark (Release, in build-bench/):
#   bash bench/json/run.sh [benchmark options, e.g. --benchmark_filter=BM_zyr]
#   bash bench/json/run.sh --documents [ROUNDS]   (standard documents: parse + full read and
#       parse alone, this engine, simdjson's DOM, RapidJSON and json-c (below 20 MB) in interleaved rounds, medians
#       of 15 rounds on every document, this engine and simdjson back to back in each round;
#       documents made by make_docs.py)
#   bash bench/json/run.sh --self-check   (every engine's reading broken on purpose, once per
#       kind of value: each must make the checksums disagree)
#   bash bench/json/run.sh --break ENGINE:FAULT --documents (one engine broken: must fail)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
bash scripts/install-deps.sh >/dev/null
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYR_BENCH=ON -DZYR_APP=OFF -DZYR_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_json >&2
if [ "${1:-}" = "--documents" ] || [ "${1:-}" = "--self-check" ] || [ "${1:-}" = "--break" ]; then
  [ -f build-bench/json-docs/big_1mb.json ] || python3 bench/json/make_docs.py build-bench/json-docs
fi
if [ "${1:-}" = "--self-check" ]; then
  exec build-bench/bench/json/bench_json --self-check build-bench/json-docs
fi
if [ "${1:-}" = "--break" ]; then
  exec build-bench/bench/json/bench_json --break "$2" --documents build-bench/json-docs 1
fi
if [ "${1:-}" = "--documents" ]; then
  [ -f build-bench/json-docs/big_1mb.json ] || python3 bench/json/make_docs.py build-bench/json-docs
  exec build-bench/bench/json/bench_json --documents build-bench/json-docs ${2:-}
fi
exec build-bench/bench/json/bench_json "$@"
