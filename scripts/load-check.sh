#!/usr/bin/env bash
# Runs the suites that depend on timing (the multi-node tests, the wallet's GUI road tests, the
# io tests) several times in a row with one busy loop per core beside them, and prints a
# summary. Not part of the test command: a check that the tests' deadlines hold on a loaded
# machine (they scale by the harness's time factor, see docs/build-and-test.md).
#
#   bash scripts/load-check.sh            # 5 runs; builds what it needs first
#   ZYR_LOAD_CHECK_RUNS=2 ZYR_LOAD_CHECK_JOBS=2 bash scripts/load-check.sh
#
# ZYR_BUILD_DIR: the build folder (default build/); ZYR_BUILD_JOBS: build jobs (default: the
# cores). The busy loops start after the build and are stopped when the script ends, also on
# failure or Ctrl-C. Exit status 0 when every run of every suite passed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${ZYR_BUILD_DIR:-$root/build}"
runs="${ZYR_LOAD_CHECK_RUNS:-5}"
jobs="${ZYR_LOAD_CHECK_JOBS:-4}"
cores="$(nproc)"

# The suites, by their GoogleTest suite names (one CTest test each), read from the sources so
# that a new multi-node or road test is in without a change here.
suites() { grep -hoE '^TEST(_F)?\(\w+' "$@" | sed -E 's/^TEST(_F)?\(//' | sort -u; }
multi=$(suites "$root"/tests/chain/node/testnode/*.cpp)
road=$(suites "$root"/tests/app/wallet_screens/*.cpp | grep 'Road$' || true)
io=$(suites "$root"/tests/sdk/io/*.cpp)
names=$(printf '%s\n' $multi $road $io | sort -u)
regex="^($(echo $names | tr ' ' '|'))\$"

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DZYR_TESTS=ON -DZYR_WERROR=ON >/dev/null
fi
cmake --build "$dir" -j "${ZYR_BUILD_JOBS:-$cores}" --target zyr_chain_node_tests zyr_test_node \
  zyr_sdk_io_tests zyr_app_wallet_screens_tests

loops=()
run_pid=""
stop_loops() {
  # A run still going (the script was interrupted) ends with its tests: ctest runs in a
  # process group of its own.
  if [ -n "$run_pid" ]; then
    kill -TERM -- "-$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
    run_pid=""
  fi
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
  loops=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$cores"); do
  (while :; do :; done) &
  loops+=("$!")
done

log="$(mktemp -d "${TMPDIR:-/tmp}/zyr-load-check-XXXXXX")"
echo "load check: $runs runs of $(echo $names | wc -w) suites, ctest -j $jobs, $cores busy loops;" \
     "ZYR_TEST_TIME_FACTOR=${ZYR_TEST_TIME_FACTOR:-1}; logs in $log"
echo "suites: $(echo $names)"
failed_runs=0
summary=()
for run in $(seq "$runs"); do
  load="$(cut -d' ' -f1 /proc/loadavg)"
  start=$SECONDS
  status=0
  # In the background, so that a signal is taken at once rather than after the run.
  setsid ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 -R "$regex" \
    >"$log/run-$run.txt" 2>&1 </dev/null &
  run_pid=$!
  wait "$run_pid" || status=1
  run_pid=""
  took=$((SECONDS - start))
  line="$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log/run-$run.txt" || echo 'no ctest summary')"
  failed="$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log/run-$run.txt" | tr '\n' ' ')"
  summary+=("run $run: $line; ${took} s; load average at the start $load${failed:+; failed: $failed}")
  echo "${summary[-1]}"
  [ "$status" = 0 ] || failed_runs=$((failed_runs + 1))
done
stop_loops
echo "---- summary"
printf '%s\n' "${summary[@]}"
if [ "$failed_runs" = 0 ]; then
  echo "load check passed: $runs of $runs runs"
else
  echo "load check FAILED: $failed_runs of $runs runs had a failing suite (logs in $log)"
  exit 1
fi
