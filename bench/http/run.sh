#!/usr/bin/env bash
# Builds and runs the HTTP client benchmark (Release build in build-bench/).
#   bash bench/http/run.sh [requests] [in-flight]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYR_BENCH=ON -DZYR_TESTS=OFF -DZYR_APP=OFF >/dev/null
cmake --build build-bench -j4 --target zyr_bench_http
build-bench/bench/http/zyr_bench_http "$@"
