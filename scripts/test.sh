#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ZYR_SANITIZE=1        build and test with ASan + UBSan (in build-asan/)
#   ZYR_FUZZ_SECONDS=N    seconds each fuzz target runs (default 60; 0 skips fuzzing)
#   ZYR_TEST_FILTER=REGEX run only the CTest tests matching REGEX
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

bash scripts/install-deps.sh
# Tests on explicitly: a build folder last configured by run.sh has them off.
dir="$(bash scripts/build.sh -DZYR_TESTS=ON | tail -n 1)"

# Fuzz targets: a separate clang build of the libraries they need, each run for a bounded time.
fuzz_secs="${ZYR_FUZZ_SECONDS:-60}"
if [ "$fuzz_secs" != "0" ] && ls fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
  fdir="$root/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$fdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZYR_FUZZ=ON -DZYR_TESTS=OFF -DZYR_APP=OFF >/dev/null
  cmake --build "$fdir" -j "$(nproc)"
  for t in "$fdir"/fuzz/*/fuzz_*; do
    [ -x "$t" ] || continue
    name="$(basename "$t")"
    src="$root/fuzz/${name#fuzz_}/corpus"
    work="$(mktemp -d)"
    [ -d "$src" ] && cp -r "$src/." "$work/"
    echo "fuzz: $name for ${fuzz_secs}s"
    "$t" -max_total_time="$fuzz_secs" -rss_limit_mb=4096 -print_final_stats=0 "$work" 2>&1 | tail -n 3
    rm -rf "$work"
  done
fi

ctest_args=(--test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 900)
[ -n "${ZYR_TEST_FILTER:-}" ] && ctest_args+=(-R "$ZYR_TEST_FILTER")
ctest "${ctest_args[@]}"
