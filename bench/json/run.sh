#!/usr/bin/env bash
# Builds and runs the JSON engine benchmark (Release, in build-bench/):
#   bash bench/json/run.sh [benchmark options, e.g. --benchmark_filter=BM_zyr]
#   bash bench/json/run.sh --documents [ROUNDS]   (standard documents: parse + full read and
#       parse alone, this engine, simdjson's DOM, RapidJSON and json-c (below 20 MB) in interleaved rounds, medians;
#       documents made by make_docs.py)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
bash scripts/install-deps.sh >/dev/null
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYR_BENCH=ON -DZYR_APP=OFF -DZYR_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_json >&2
if [ "${1:-}" = "--documents" ]; then
  [ -f build-bench/json-docs/big_100mb.json ] || python3 bench/json/make_docs.py build-bench/json-docs
  exec build-bench/bench/json/bench_json --documents build-bench/json-docs ${2:-}
fi
exec build-bench/bench/json/bench_json "$@"
