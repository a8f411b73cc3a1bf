#!/usr/bin/env bash
# Runs the whole test command (scripts/test.sh: every CTest suite, the fuzz targets and, on 4
# cores or more, the ThreadSanitizer stage) once with two busy loops per core beside it, then
# the suites that failed on loaded machines before (the wallet's user roads, the node list
# reader, the TESSAL multi-node rounds) several times in a row under the same load, and prints
# a summary.
# Not part of the test command: a check that the test command passes at twice the load (every
# deadline scales by the harness's time factor, and no test compares a time it measured with
# a fixed number; see docs/build-and-test.md).
#
#   bash scripts/load-check.sh            # the test command once, then 5 runs of the suites
#   ZYR_LOAD_CHECK_RUNS=3 ZYR_LOAD_CHECK_FULL=0 bash scripts/load-check.sh   # the suites only
#
# ZYR_LOAD_CHECK_RUNS: runs of the repeated suites (default 5); ZYR_LOAD_CHECK_SUITES: their
# CTest names, separated by blanks (default "WalletUserRoad NodeListRows TessalRoundNodes");
# ZYR_LOAD_CHECK_FULL=0 leaves out the test command; ZYR_LOAD_CHECK_LOOPS: busy loops per core
# (default 2); ZYR_LOAD_CHECK_JOBS: CTest jobs (default: the cores + 2, as the test command);
# ZYR_BUILD_JOBS: build jobs (default: the cores). Each run starts from a fresh clone of the
# committed HEAD at a new path under TMPDIR (uncommitted changes are not in it), so the test
# command builds everything from nothing under the load, its fuzz build included, and the
# compiler cache is tried from a path it has not seen; the clone is removed at the end
# (ZYR_LOAD_CHECK_KEEP=1 keeps it). ZYR_LOAD_CHECK_CLONE=0 runs in this tree instead, with
# ZYR_BUILD_DIR as its build folder (default build/), built before the loops start. The busy
# loops are stopped when the script ends, also on failure or Ctrl-C. Exit status 0 when the
# test command and every run of every suite passed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
clone="${ZYR_LOAD_CHECK_CLONE:-1}"
clone_dir=""
if [ "$clone" = 1 ]; then
  clone_dir="$(mktemp -d "${TMPDIR:-/tmp}/zyr-load-clone-XXXXXX")"
  git clone -q --no-hardlinks "$root" "$clone_dir/tree"
  git -C "$clone_dir/tree" checkout -q "$(git -C "$root" rev-parse HEAD)"
  [ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] \
    || echo "load check: uncommitted changes in $root are not in the clone"
  root="$clone_dir/tree"
  dir="$root/build"
else
  dir="${ZYR_BUILD_DIR:-$root/build}"
fi
cores="$(nproc)"
runs="${ZYR_LOAD_CHECK_RUNS:-5}"
full="${ZYR_LOAD_CHECK_FULL:-1}"
per_core="${ZYR_LOAD_CHECK_LOOPS:-2}"
jobs="${ZYR_LOAD_CHECK_JOBS:-$((cores + 2))}"
names="${ZYR_LOAD_CHECK_SUITES:-WalletUserRoad NodeListRows TessalRoundNodes}"
regex="^($(echo $names | tr ' ' '|'))\$"

# Without the test command (or in this tree) the main build comes first, as the test command
# makes it (scripts/build.sh: a new folder gets Clang, and the same options); a fresh clone's
# test command builds it itself, under the load.
if [ "$full" = 0 ] || [ "$clone" != 1 ]; then
  ZYR_BUILD_DIR="$dir" ZYR_BUILD_JOBS="${ZYR_BUILD_JOBS:-$cores}" bash "$root/scripts/build.sh" \
    -DZYR_TESTS=ON -DZYR_WERROR=ON "-DZYR_UNITY_ALONE=sdk/net;chain/wallet" >/dev/null
fi
# The longest suites first, as in the test command (tests/ctest_costs.txt when the build
# folder has no record of its own).
cost_file="$dir/Testing/Temporary/CTestCostData.txt"
if [ ! -s "$cost_file" ]; then
  mkdir -p "$(dirname "$cost_file")"
  cp "$root/tests/ctest_costs.txt" "$cost_file"
fi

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
  if [ -n "$clone_dir" ] && [ "${ZYR_LOAD_CHECK_KEEP:-0}" != 1 ]; then
    rm -rf "$clone_dir"
    clone_dir=""
  fi
}
trap stop_loops EXIT
trap 'exit 130' INT TERM
for _ in $(seq $((cores * per_core))); do
  (while :; do :; done) &
  loops+=("$!")
done

log="$(mktemp -d "${TMPDIR:-/tmp}/zyr-load-check-XXXXXX")"
echo "load check: $((cores * per_core)) busy loops on $cores cores, ctest -j $jobs;" \
     "ZYR_TEST_TIME_FACTOR=${ZYR_TEST_TIME_FACTOR:-1}; logs in $log"
[ "$full" = 0 ] || echo "the test command once, then $runs runs of: $names"
[ "$full" != 0 ] || echo "$runs runs of: $names"
failed_runs=0
summary=()
# One run of a command into $log/<name>.txt, with its summary line (of each ctest run in it).
run_logged() {
  local name="$1"
  shift
  local load start status=0 took line failed
  load="$(cut -d' ' -f1 /proc/loadavg)"
  start=$SECONDS
  # In the background, so that a signal is taken at once rather than after the run.
  setsid "$@" >"$log/$name.txt" 2>&1 </dev/null &
  run_pid=$!
  wait "$run_pid" || status=1
  run_pid=""
  took=$((SECONDS - start))
  line="$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log/$name.txt" | tr '\n' ' ' || true)"
  line="${line:-no ctest summary}"
  [ "$status" = 0 ] || line="$line(exit status not 0)"
  failed="$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log/$name.txt" | tr '\n' ' ')"
  summary+=("$name: $line; $((took / 60)) min $((took % 60)) s; load average at the start $load${failed:+; failed: $failed}")
  echo "${summary[-1]}"
  [ "$status" = 0 ] || failed_runs=$((failed_runs + 1))
}
run_ctest() {
  local name="$1"
  shift
  run_logged "$name" ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 "$@"
}
# The test command itself, every stage (its CTest jobs as set here; the main build folder is
# the default one, which it uses).
[ "$full" = 0 ] || ZYR_TEST_JOBS="$jobs" run_logged "test-command" bash "$root/scripts/test.sh"
for run in $(seq "$runs"); do
  run_ctest "run-$run" -R "$regex"
done
stop_loops
echo "---- summary"
printf '%s\n' "${summary[@]}"
total=$((runs + (full != 0 ? 1 : 0)))
if [ "$failed_runs" = 0 ]; then
  echo "load check passed: $total of $total runs"
else
  echo "load check FAILED: $failed_runs of $total runs had a failing test (logs in $log)"
  exit 1
fi
