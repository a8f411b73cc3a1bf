#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors) and runs every test: the
# CTest suites, then the fuzz targets (built beside the main build at the lowest priority),
# then the ThreadSanitizer run.
#   ZYR_SANITIZE=1          build and test with ASan + UBSan (in build-asan/)
#   ZYR_TEST_FILTER=REGEX   run only the CTest tests matching REGEX (no fuzzing, no TSan run)
#   ZYR_FUZZ_SECONDS=N      total wall-clock seconds for all fuzz targets (default 240, 300
#                           divided by the cores on fewer than 4; 0 skips)
#   ZYR_FUZZ_JOBS=N         fuzz targets run side by side (default: the number of cores)
#   ZYR_TEST_JOBS=N         CTest tests run side by side (default: the number of cores + 2; 8 on
#                           fewer than 4 cores)
#   ZYR_BUILD_JOBS=N        compile jobs (default: the number of cores)
#   ZYR_FUZZ_TIMEOUT=N      seconds one input may take before it counts as a hang (default 20)
#   ZYR_TSAN=0|1            skip or force the ThreadSanitizer run of the io tests (default: run
#                           it on machines with 4 or more cores, where it fits the time budget;
#                           the last line says when it was left out)
#   ZYR_BENCH_SANITIZE=0|1  skip or run the short run of every benchmark under ASan + UBSan
#                           (default: run them; skipped with ZYR_TEST_FILTER)
#   ZYR_BENCH_TIMEOUT=N     seconds one benchmark's short run may take (default 120, 240 on
#                           fewer than 4 cores)
# Any fuzzer finding (crash, sanitizer report, leak, slow input, out of memory) fails the
# command; its full report and the reproducer (base64) are printed, and the reproducer is
# kept under build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cores="$(nproc)"
filter="${ZYR_TEST_FILTER:-}"

bash scripts/install-deps.sh

# ---- memory ----------------------------------------------------------------------------
# Every stage's commands run under scripts/peak_rss.py, which writes the peak resident set of
# the largest process it waited for (a compile, a test, a fuzz target...) into the stage's
# folder under $mem; the command ends with one line a stage (the largest of its files). The
# machine's memory is shared by the jobs each stage runs side by side, so this is the figure
# to hold against memory per job.
mem="$(mktemp -d)"
peak() { local f="$mem/$1"; shift; mkdir -p "$(dirname "$f")"; python3 "$root/scripts/peak_rss.py" "$f" -- "$@"; }
print_memory() {
  local stage f kib best name n
  for stage in build tests fuzz-build fuzz bench tsan-build tsan-tests; do
    [ -d "$mem/$stage" ] || continue
    best=0 name="" n=0
    for f in "$mem/$stage"/*; do
      [ -f "$f" ] || continue
      n=$((n + 1))
      kib="$(tr -dc 0-9 <"$f")"
      [ -n "$kib" ] && [ "$kib" -gt "$best" ] && best="$kib" name="$(basename "$f")"
    done
    # With several commands in the stage (fuzz targets, benchmarks), the one it was.
    [ "$n" -gt 1 ] && name=" (under $name)" || name=""
    echo "memory: $stage: the largest process peaked at $(( (best + 512) / 1024 )) MiB resident$name"
  done
}

# ---- fuzzing -------------------------------------------------------------------------
# A separate clang build of the libraries the targets need (started in the background, see
# below). The targets run side by side, at most ZYR_FUZZ_JOBS at a time, so the budget is
# split over ceil(targets / jobs) rounds. Each target, as it starts, gets the time still left
# divided by the rounds still to come: a target also spends a second or so outside its fuzzing
# time (start, corpus load, the leak check at exit), and the later ones absorb that, so the
# whole stage ends in about ZYR_FUZZ_SECONDS however many targets fuzz/ holds.
# Milliseconds since the epoch (EPOCHREALTIME is seconds with six decimals).
now_ms() { local t="${EPOCHREALTIME/[.,]/}"; echo $(( t / 1000 )); }

run_fuzzers() {
  local total="$1" jobs="${ZYR_FUZZ_JOBS:-$cores}" per_input="${ZYR_FUZZ_TIMEOUT:-20}"
  # (Called in an || list, where errexit is off: every step checks its own status.)
  fuzz_build_finish || return 1

  # The targets of the folders fuzz/ holds now (a removed folder's old binary is not run). A
  # folder with a file "share" holding N takes the time of N targets (a target whose findings
  # need long runs), and those start first.
  local targets=() later=()
  local t src w n=0
  declare -A share_of=()
  for src in "$root"/fuzz/*/CMakeLists.txt; do
    w=1
    [ -f "$(dirname "$src")/share" ] && w="$(tr -dc 0-9 <"$(dirname "$src")/share")"
    [ -n "$w" ] && [ "$w" -ge 1 ] || w=1
    for t in "$fdir/fuzz/$(basename "$(dirname "$src")")"/fuzz_*; do
      [ -x "$t" ] && [ -f "$t" ] || continue
      share_of[$t]=$w
      n=$((n + w))
      if [ "$w" -gt 1 ]; then targets+=("$t"); else later+=("$t"); fi
    done
  done
  targets+=("${later[@]}")
  [ ${#targets[@]} -gt 0 ] || return 0
  [ "$jobs" -ge 1 ] || jobs=1
  local rounds=$(( (n + jobs - 1) / jobs ))
  local per=$(( total / rounds ))
  [ "$per" -ge 1 ] || per=1
  echo "fuzz: $n targets, $jobs at a time, about ${per}s each (${total}s in total)"
  local start_ms
  start_ms=$(now_ms)

  local logs="$fdir/logs" arts="$fdir/artifacts"
  rm -rf "$logs" "$arts"
  mkdir -p "$logs" "$arts" || return 1
  # Every finding stops the target with a report: no recoverable UBSan, leaks checked.
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:print_summary=1:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

  declare -A name_of=()
  local running=0 failed=() pid rc name i=0 left
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      reap_job
    fi
    name="$(basename "$t")"
    # The time left over the rounds left: this target, the ones after it and the ones still
    # running, spread over the slots; at least one second.
    left=$(( total * 1000 - ($(now_ms) - start_ms) ))
    per=$(( left / ((n - i + running + jobs - 1) / jobs) / 1000 * ${share_of[$t]} ))
    [ "$per" -ge 1 ] || per=1
    i=$((i + ${share_of[$t]}))
    fuzz_one "$t" "$name" "$per" "$per_input" "$logs" "$arts" &
    name_of[$!]="$name"
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    reap_job
  done

  for t in "${targets[@]}"; do
    name="$(basename "$t")"
    echo "fuzz: $name: $(grep -E '^(Done|#[0-9]+\s+DONE)' "$logs/$name.log" | tail -n 1 || true)"
  done
  [ ${#failed[@]} -eq 0 ] && return 0
  local f
  for f in "${failed[@]}"; do
    name="${f%%:*}"
    echo "==================== fuzz: $name FAILED (exit ${f##*:}) ===================="
    cat "$logs/$name.log"
    local a
    for a in "$arts/$name"/*; do
      [ -f "$a" ] || continue
      echo "---- reproducer $a ($(stat -c %s "$a") bytes), base64:"
      head -c 65536 "$a" | base64
    done
  done
  echo "fuzz: failed: ${failed[*]}" >&2
  return 1
}

# Waits for one of the jobs a stage started side by side; a failure goes into the caller's
# list (`running`, `failed` and `name_of` are the caller's locals).
reap_job() {
  local rc=0 pid
  wait -n -p pid || rc=$?
  running=$((running - 1))
  [ "$rc" -eq 0 ] || failed+=("${name_of[$pid]}:$rc")
}

# One target for a bounded time; its exit status is the verdict.
fuzz_one() {
  local t="$1" name="$2" secs="$3" per_input="$4" logs="$5" arts="$6"
  local short="${name#fuzz_}"
  local seeds="$root/fuzz/$short/corpus"
  local work
  work="$(mktemp -d)"
  mkdir -p "$arts/$name"
  local args=(-max_total_time="$secs" -timeout="$per_input" -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="$arts/$name/" -error_exitcode=77 -timeout_exitcode=78)
  # libFuzzer reads its clock in whole seconds and stops once more than the limit has passed,
  # so a share of 1 s fuzzed for 2 (the 40 s stage on 2 cores took 100 s). A share that short
  # also ends after the seeds' replay and 300 inputs more (each seed is one run): 89 targets
  # so took 44 s on one core at -O0, 13 s of it the seeds. The time a target leaves goes to the
  # ones after it. (A share of 2 s was cut so too: on 2 cores the first 34 targets then fuzzed
  # for no whole second and the rest for 4.)
  if [ "$secs" -le 1 ]; then
    local n_seeds=0
    [ -d "$seeds" ] && n_seeds="$(find "$seeds" -maxdepth 1 -type f | wc -l)"
    args+=(-runs=$(( n_seeds + 300 )))
  fi
  # Readers of network replies get inputs as large as real replies, so worst cases are reachable.
  case "$short" in
    json|http_response) args+=(-max_len=1048576) ;;
  esac
  local dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  local rc=0
  # A hard stop well past the budget in case the target itself stops answering.
  peak "fuzz/$name" timeout -k 10 $((secs + per_input + 120)) "$t" "${args[@]}" "${dirs[@]}" >"$logs/$name.log" 2>&1 || rc=$?
  rm -rf "$work"
  # libFuzzer keeps its report in the log; a kill by timeout(1) is 124/137.
  if [ "$rc" -eq 0 ] && grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error: )' "$logs/$name.log"; then
    rc=79
  fi
  return "$rc"
}

# ---- the fuzz build beside the main build and the tests --------------------------------
# The fuzz targets' build (clang, sanitizers) has nothing to wait for but its configure
# step, so it runs in the background at the lowest priority: with a few jobs while the main
# build keeps every core busy, with one a core while the tests (which wait in part on
# timers, child processes and the fake node) run, and to its end before the fuzzers start.
# It only takes time the foreground leaves idle. Its output is in build-fuzz/build.log.
fdir="$root/build-fuzz"
fuzz_bg_pid=""
# On fewer than 4 cores the targets are built without optimisation: the sanitizers' build
# then takes about 40 % less processor time (some 260 CPU-seconds, the largest single cut
# of the 2-core run), and the fuzzing there is counted in target-seconds (see fuzz_default),
# where the slower inputs cost less than the build saves. Set again
# at every configure, so a build folder moved between machines follows the one it is on.
# The hot kernels stay at -O2 (ZYR_FAST_KERNELS): at -O0 each vector intrinsic is a call. The
# ledger benchmark's signature checks alone took 44 s under the sanitizers, and take 2 s so.
# There too the build has no line tables (some 14 % of its processor time): a finding's report
# then names the functions of its stack without their lines, and its reproducer, printed whole,
# replays on any build.
fuzz_opt=-O2 fuzz_kernels=OFF fuzz_debug=ON
[ "$cores" -ge 4 ] || fuzz_opt=-O0 fuzz_kernels=ON fuzz_debug=OFF
fuzz_configure() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$fdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$fuzz_opt -g -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$fuzz_opt -g -DNDEBUG" \
    -DZYR_FUZZ=ON -DZYR_WERROR=ON -DZYR_TESTS=OFF -DZYR_APP=OFF -DZYR_BENCH=ON "-DZYR_FAST_KERNELS=$fuzz_kernels" \
    "-DZYR_DEBUG_INFO=$fuzz_debug"
}
# The benchmark programs a configured build folder has (the sanitizer stage below).
bench_targets() {
  ninja -C "$1" -t targets all 2>/dev/null | grep -oE '^bench/[a-z0-9_]+/[a-z0-9_]*bench_[a-z0-9_]+:' \
    | grep -v '_autogen' | tr -d ':' | sort -u
}
# What the background build makes: the fuzz targets, and the benchmark programs when the
# sanitizer stage runs them from this build.
fuzz_bg_targets() {
  [ "$fuzz_wanted" = "1" ] && echo zyr_fuzzers
  [ "$bench_from_fuzz" = "1" ] && bench_targets "$fdir"
  [ "${ZYR_SANITIZE:-0}" = "0" ] && echo zyr_test_node
  return 0
}
# Starts the background build with $1 jobs; with a second argument it configures first,
# beside the main build's own configure step (each of them keeps one core busy). The
# subshell becomes ninja once configured; .configured or .configure-failed says how it went.
fuzz_bg_start() {
  (
    if [ -n "${2:-}" ]; then
      if ! fuzz_configure >"$fdir/configure.log" 2>&1; then
        : >"$fdir/.configure-failed"
        exit 3
      fi
      : >"$fdir/.configured"
    fi
    mkdir -p "$mem/fuzz-build"
    # shellcheck disable=SC2046
    [ -e "$fdir/.foreground" ] && exec python3 "$root/scripts/peak_rss.py" "$mem/fuzz-build/ninja-$1-$BASHPID" -- \
      ninja -C "$fdir" -j "$1" $(fuzz_bg_targets)
    # shellcheck disable=SC2046
    exec nice -n 19 python3 "$root/scripts/peak_rss.py" "$mem/fuzz-build/ninja-$1-$BASHPID" -- \
      ninja -C "$fdir" -j "$1" $(fuzz_bg_targets)
  ) >>"$fdir/build.log" 2>&1 &
  fuzz_bg_pid=$!
}
# Stops the background build (ninja ends its compiles and removes their outputs). A configure
# step still running is let finish first, so the build folder is never left half written.
fuzz_bg_stop() {
  [ -n "$fuzz_bg_pid" ] || return 0
  while kill -0 "$fuzz_bg_pid" 2>/dev/null && [ ! -e "$fdir/.configured" ] \
        && [ ! -e "$fdir/.configure-failed" ]; do
    sleep 0.2
  done
  kill -TERM "$fuzz_bg_pid" 2>/dev/null || true
  wait "$fuzz_bg_pid" 2>/dev/null || true
  fuzz_bg_pid=""
}
trap 'fuzz_bg_stop; rm -rf "$mem"' EXIT
# The background build's processes: its ninja (or the subshell before it) and all below it.
fuzz_bg_tree() {
  local pids=("$1") i=0 kids
  while [ "$i" -lt "${#pids[@]}" ]; do
    kids="$(pgrep -P "${pids[$i]}" 2>/dev/null || true)"
    # shellcheck disable=SC2206
    [ -z "$kids" ] || pids+=($kids)
    i=$((i + 1))
  done
  echo "${pids[@]}"
}
# Once the command waits for the background build, the build is no longer taking idle time
# only: it runs at the command's own priority. At nice 19 beside other work on the machine (a
# loaded CI host, a developer's other builds) its compiles got a sliver of a core each and the
# command waited far past its budget. Raising a priority back needs the privilege to (root has
# it); without it the background build is stopped (what it finished stays built) and runs to
# its end in the foreground. A subshell still configuring reads .foreground before it starts
# ninja. Twice over the tree: a compile ninja started while the first pass ran is caught by the
# second.
fuzz_bg_foreground() {
  [ -n "$fuzz_bg_pid" ] && kill -0 "$fuzz_bg_pid" 2>/dev/null || return 0
  : >"$fdir/.foreground"
  local own pass pid
  own="$(nice)"
  # The build's root first: if that cannot be raised, nothing can.
  if ! renice -n "$own" -p "$fuzz_bg_pid" >/dev/null 2>&1 && kill -0 "$fuzz_bg_pid" 2>/dev/null; then
    echo "fuzz: the background build cannot be raised to this command's priority; it goes on in the foreground"
    fuzz_bg_stop
    return 0
  fi
  # A compile that ended in between is no longer there to raise.
  for pass in 1 2; do
    for pid in $(fuzz_bg_tree "$fuzz_bg_pid"); do
      renice -n "$own" -p "$pid" >/dev/null 2>&1 || true
    done
  done
}
# Waits for the background build; on a failure the build runs once more in the foreground,
# so its errors are printed where the reader looks.
fuzz_build_finish() {
  local rc=0
  fuzz_bg_foreground
  if [ -n "$fuzz_bg_pid" ]; then
    wait "$fuzz_bg_pid" || rc=$?
    fuzz_bg_pid=""
  else
    rc=1
  fi
  [ "$rc" -eq 0 ] && return 0
  # shellcheck disable=SC2046
  peak fuzz-build/foreground ninja -C "$fdir" -j "${ZYR_BUILD_JOBS:-$cores}" $(fuzz_bg_targets) >&2
}

status=0
# On fewer than 4 cores the main build and the tests keep the cores busy for most of the
# command's 900 s, so the rest is sized to what is left: the fuzzing stage gets 300
# target-seconds in all (150 s of wall time on 2 cores, the targets two at a time, about 3 s
# each, see fuzz_one), the benchmarks' short runs under the sanitizers still run,
# and the ThreadSanitizer run, which needs a build of its own, is left out (the command's last
# line says so). Neither build has line tables there (ZYR_DEBUG_INFO=OFF: a tenth of the main
# build's processor time, where no test reads them, and of the fuzz build's, see fuzz_opt).
fuzz_default=240
[ "$cores" -ge 4 ] || fuzz_default=$(( (300 + cores - 1) / cores ))
fuzz_secs="${ZYR_FUZZ_SECONDS:-$fuzz_default}"
fuzz_wanted=0
[ -z "$filter" ] && [ "$fuzz_secs" != "0" ] && ls fuzz/*/CMakeLists.txt >/dev/null 2>&1 && fuzz_wanted=1
# The benchmarks' sanitizer stage: from the fuzz build, or from build-asan/ with ZYR_SANITIZE=1.
bench_wanted=0
bench_default=1
[ -z "$filter" ] && [ "${ZYR_BENCH_SANITIZE:-$bench_default}" = "1" ] && bench_wanted=1
bench_from_fuzz=0
[ "$bench_wanted" = "1" ] && [ "${ZYR_SANITIZE:-0}" = "0" ] && bench_from_fuzz=1
bench_build_args=()
[ "$bench_wanted" = "1" ] && [ "${ZYR_SANITIZE:-0}" != "0" ] && bench_build_args=(-DZYR_BENCH=ON)
if [ "$fuzz_wanted" = "1" ] || [ "$bench_from_fuzz" = "1" ]; then
  mkdir -p "$fdir"
  : >"$fdir/build.log"
  rm -f "$fdir/.configured" "$fdir/.configure-failed" "$fdir/.foreground"
  fuzz_bg_start $(( (cores + 3) / 4 )) configure
fi

# Tests on explicitly: a build folder last configured by run.sh has them off.
# Two layers compile file by file, so a file that builds only inside a unity group fails here
# (the ThreadSanitizer build, where it runs, has the groups off for every layer it builds).
main_debug=ON
[ "$cores" -ge 4 ] || main_debug=OFF
dir="$(peak build/main bash scripts/build.sh -DZYR_TESTS=ON -DZYR_WERROR=ON "-DZYR_UNITY_ALONE=sdk/net;chain/wallet" \
  "-DZYR_DEBUG_INFO=$main_debug" "${bench_build_args[@]}" | tail -n 1)"
# The tests leave part of the machine idle: the fuzz build takes a job a core beside them.
if [ "$fuzz_wanted" = "1" ] || [ "$bench_from_fuzz" = "1" ]; then
  fuzz_bg_stop
  if [ -e "$fdir/.configure-failed" ]; then
    tail -n 30 "$fdir/configure.log" >&2
    echo "fuzz: the configure step failed (build-fuzz/configure.log)" >&2
    status=1
    fuzz_wanted=0
    bench_from_fuzz=0
    bench_wanted=0
  else
    fuzz_bg_start "${ZYR_BUILD_JOBS:-$cores}"
  fi
fi

# ---- the benchmarks under the sanitizers ---------------------------------------------
# Every program under bench/ is built with AddressSanitizer and UBSan and run once, briefly, so
# a benchmark that reads freed memory or overflows fails here like a test (figures from such a
# program mean nothing). By default they come from the fuzz build (build-fuzz/: both sanitizers
# on every library, built in the background anyway), where only the benchmarks' own files are
# added: the SDK's and the chain's programs. The application's programs need the whole
# application built under the sanitizers, more than the 2-core budget holds: with
# ZYR_SANITIZE=1 the main build (build-asan/) has the benchmarks on and all of them run from
# there. bench/sanitizer_runs.txt gives each program its short run, with ZYR_BENCH_SHORT=1 set
# (the programs with fixed sizes take small ones); they run side by side, one a core, each in a
# scratch folder. No figure is looked at.
run_benches_sanitized() {
  # On fewer than 4 cores the programs share them with one another under the sanitizers: a
  # short run of the ledger bench took 32 s alone on 2 cores and over 120 s at 2,000 additions.
  local def_secs=120
  [ "$cores" -lt 4 ] && def_secs=240
  local bdir="$1" secs="${ZYR_BENCH_TIMEOUT:-$def_secs}" list="$root/bench/sanitizer_runs.txt"
  local targets=() failed=() t name running=0 start_ms
  mapfile -t targets < <(bench_targets "$bdir")
  if [ ${#targets[@]} -eq 0 ]; then
    echo "bench: no benchmark programs in $bdir" >&2
    return 1
  fi
  # Built already in the background (or by the main build); this only catches up.
  peak fuzz-build/bench ninja -C "$bdir" -j "${ZYR_BUILD_JOBS:-$cores}" "${targets[@]}" >&2 || return 1
  local logs="$bdir/bench-logs"
  rm -rf "$logs"
  mkdir -p "$logs" || return 1
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_summary=1:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
  start_ms=$(now_ms)
  declare -A name_of=()
  for t in "${targets[@]}"; do
    name="$(basename "$t")"
    if ! grep -qE "^$name( |$)" "$list"; then
      echo "bench: $name has no line in bench/sanitizer_runs.txt" >"$logs/$name.log"
      failed+=("$name:unlisted")
      continue
    fi
    if [ "$running" -ge "$cores" ]; then
      reap_job
    fi
    bench_one "$bdir/$t" "$name" "$secs" "$list" "$logs/$name.log" &
    name_of[$!]="$name"
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    reap_job
  done
  echo "bench: ${#targets[@]} programs, short runs under ASan + UBSan, $(( ($(now_ms) - start_ms) / 1000 )) s"
  [ ${#failed[@]} -eq 0 ] && return 0
  local f
  for f in "${failed[@]}"; do
    echo "==================== bench: ${f%%:*} FAILED (exit ${f##*:}) ===================="
    tail -n 150 "$logs/${f%%:*}.log"
  done
  echo "bench: failed: ${failed[*]}" >&2
  return 1
}

# One benchmark's short run; its exit status is the verdict (79: a sanitizer report in a run
# that still ended with 0).
bench_one() {
  local exe="$1" name="$2" secs="$3" list="$4" log="$5" work rc=0
  local args=()
  read -r -a args <<<"$(awk -v n="$name" '$1 == n { $1 = ""; print; exit }' "$list")"
  work="$(mktemp -d)"
  (cd "$work" && ZYR_BENCH_SHORT=1 peak "bench/$name" timeout -k 10 "$secs" "$exe" "${args[@]}") >"$log" 2>&1 || rc=$?
  rm -rf "$work"
  if [ "$rc" -eq 0 ] && grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error: )' "$log"; then
    rc=79
  fi
  return "$rc"
}

# ---- a test node's stop under the sanitizers ------------------------------------------
# One test node (tests/chain/node/testnode/node/) from the same build as the benchmarks, started
# from a folder of its own (a network of one chain; the node makes its certificate), told
# "exit" once ready: it must end with status 0 and no sanitizer report, leaks checked, so what a
# node leaves unfreed at its normal stop fails the stage. Its output is in bench-logs/.
run_node_stop_sanitized() {
  local bdir="$1" work log rc=0
  peak fuzz-build/test-node ninja -C "$bdir" -j "${ZYR_BUILD_JOBS:-$cores}" zyr_test_node >&2 || return 1
  work="$(mktemp -d)"
  log="$bdir/bench-logs/zyr_test_node.log"
  mkdir -p "$bdir/bench-logs" "$work/node/network/Dunmoor"
  printf '[global_db]\ndriver=memory\n[resources]\nthreads_cnt=2\nca_folders=[%s/node/ca]\n' "$work" \
    >"$work/node/node.cfg"
  printf '[general]\nid=0x000000000000D0E1\nname=Dunmoor\nnative_ticker=ZORB\nnode-role=full\n' \
    >"$work/node/network/Dunmoor.cfg"
  printf '[chain]\nid=1\nname=main\nconsensus=none\ndatum_types=[transaction]\ndefault_datum_types=[transaction]\n' \
    >"$work/node/network/Dunmoor/main.cfg"
  printf '{"op":"exit"}\n' | ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_summary=1:${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    timeout -k 10 120 "$bdir/tests/chain/node/testnode/node/zyr_test_node" --config "$work/node" >"$log" 2>&1 || rc=$?
  rm -rf "$work"
  if [ "$rc" -eq 0 ] && ! grep -q '"ready":true' "$log"; then
    rc=78
  elif [ "$rc" -eq 0 ] && grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error: )' "$log"; then
    rc=79
  fi
  if [ "$rc" -ne 0 ]; then
    echo "==================== test node stop under the sanitizers FAILED (exit $rc) ===================="
    tail -n 150 "$log"
    return 1
  fi
  echo "test node: started and stopped under ASan + UBSan, no report"
}

# ---- ThreadSanitizer -----------------------------------------------------------------
# The io layer (reactor, workers, HTTP client) is the threaded part of the SDK: its tests
# also run under TSan, in a small build of sdk_core + sdk_io and the io tests only, with the
# formatter factory's two-thread test.
run_tsan() {
  local tdir="$root/build-tsan"
  cmake -S "$root" -B "$tdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYR_SANITIZE=thread \
      -DZYR_WERROR=ON -DZYR_TESTS=ON -DZYR_APP=OFF -DZYR_UNITY_LAYERS=OFF >/dev/null || return 1
  peak tsan-build/zyr_sdk_io_tests cmake --build "$tdir" -j "$cores" --target zyr_sdk_io_tests >&2 || return 1
  # The formatter factory is shared by the main thread and the queue-list worker.
  peak tsan-build/zyr_formatter_threads_tests cmake --build "$tdir" -j "$cores" --target zyr_formatter_threads_tests >&2 || return 1
  # The DEX all-orders parse runs on the thread pool beside the main thread.
  peak tsan-build/zyr_srv_dex_parse_threads_tests cmake --build "$tdir" -j "$cores" --target zyr_srv_dex_parse_threads_tests >&2 || return 1
  # Worker threads read the wallet table's snapshots while the main thread publishes.
  peak tsan-build/zyr_wallet_table_threads_tests cmake --build "$tdir" -j "$cores" --target zyr_wallet_table_threads_tests >&2 || return 1
  # Two threads add and remove ledger transactions while a third walks and looks up.
  peak tsan-build/zyr_ledger_threads_tests cmake --build "$tdir" -j "$cores" --target zyr_ledger_threads_tests >&2 || return 1
  # The network layer: the client's workers beside its getters, the link manager's query
  # thread, the global database's clusters (about 10 s more on 4 cores, its library is built
  # for the ledger's suite already).
  peak tsan-build/zyr_sdk_net_tests cmake --build "$tdir" -j "$cores" --target zyr_sdk_net_tests >&2 || return 1
  # Only these suites are built; the other suites show up as *_NOT_BUILT entries, and the
  # symbol check and the node side's floor checks (includes and calls) belong to the main
  # build. (The suites that start the whole toolkit stay out: the distribution's Qt is not
  # built for ThreadSanitizer, whose reports on Qt's own threads would drown any of ours.)
  # tests/tsan.supp lists the reports that come from locks inside the C library.
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp:${TSAN_OPTIONS:-}" \
    peak tsan-tests/ctest ctest --test-dir "$tdir" --output-on-failure -j "$cores" --timeout 900 -E '_NOT_BUILT$|^zyr_exported_symbols|^zyr_node_call_floors|^zyr_node_layering'
}
# ---- the tests, the fuzzers, ThreadSanitizer ------------------------------------------
# Many suites mostly wait (node time-outs, timers, child processes), so two more tests run
# than there are cores, and eight on fewer than 4 cores: on 2 cores with four at a time the
# stage took as long as its tests' summed times over four (448 s of 1,792) while both cores were
# about half idle; eight took it to 307 s, with the same processor time for the command.
test_jobs_default=$((cores + 2))
[ "$cores" -ge 4 ] || test_jobs_default=8
test_jobs="${ZYR_TEST_JOBS:-$test_jobs_default}"
# CTest starts the tests that took longest last time first; a fresh build folder has no such
# record, and its longest suites (node processes that wait on rounds, whole windows) started
# late and ran on alone at the end. tests/ctest_costs.txt holds their seconds from a run on this
# tree (CTest's own format: name, runs, seconds), taken as the record when there is none yet;
# a test not listed only starts after the listed ones.
cost_file="$dir/Testing/Temporary/CTestCostData.txt"
if [ ! -s "$cost_file" ]; then
  mkdir -p "$(dirname "$cost_file")"
  cp "$root/tests/ctest_costs.txt" "$cost_file"
fi
ctest_args=(--test-dir "$dir" --output-on-failure -j "$test_jobs" --timeout 900)
[ -n "$filter" ] && ctest_args+=(-R "$filter")
peak tests/ctest ctest "${ctest_args[@]}" || status=1

if [ -n "$filter" ]; then
  echo "fuzz: skipped (ZYR_TEST_FILTER is set)"
elif [ "$fuzz_wanted" = "1" ]; then
  run_fuzzers "$fuzz_secs" || status=1
fi

if [ "$bench_wanted" = "1" ]; then
  if [ "$bench_from_fuzz" = "1" ]; then
    # Without fuzzing nothing has waited for the background build yet.
    if [ "$fuzz_wanted" = "1" ] || fuzz_build_finish; then
      run_benches_sanitized "$fdir" || status=1
      run_node_stop_sanitized "$fdir" || status=1
    else
      status=1
    fi
  else
    run_benches_sanitized "$dir" || status=1
    run_node_stop_sanitized "$dir" || status=1
  fi
else
  echo "bench: sanitizer runs skipped"
  # The test node's stop under the sanitizers still runs, from the fuzz build the fuzzers
  # waited for.
  if [ "$fuzz_wanted" = "1" ] && [ "${ZYR_SANITIZE:-0}" = "0" ]; then
    run_node_stop_sanitized "$fdir" || status=1
  fi
fi

tsan_default=1
[ "$cores" -ge 4 ] || tsan_default=0
left_out=""
if [ -z "$filter" ] && [ "${ZYR_TSAN:-$tsan_default}" = "1" ] && [ "${ZYR_SANITIZE:-0}" = "0" ]; then
  echo "tsan: io tests under ThreadSanitizer"
  run_tsan || status=1
elif [ -z "$filter" ] && [ "${ZYR_SANITIZE:-0}" != "0" ]; then
  left_out="the ThreadSanitizer run (not beside ZYR_SANITIZE)"
elif [ -z "$filter" ] && [ "${ZYR_TSAN:-}" = "0" ]; then
  left_out="the ThreadSanitizer run (ZYR_TSAN=0)"
elif [ -z "$filter" ]; then
  left_out="the ThreadSanitizer run (skipped on $cores cores; ZYR_TSAN=1 runs it)"
fi

print_memory
# What a full run left out comes last, where a reader of the log looks first.
if [ -z "$filter" ]; then
  [ "$fuzz_wanted" = "1" ] || left_out="${left_out:+$left_out; }the fuzz targets (ZYR_FUZZ_SECONDS=0)"
  [ "$bench_wanted" = "1" ] || left_out="${left_out:+$left_out; }the benchmarks' runs under the sanitizers (ZYR_BENCH_SANITIZE=0)"
  if [ -n "$left_out" ]; then
    echo "left out: $left_out"
  else
    echo "left out: nothing"
  fi
fi
exit "$status"
