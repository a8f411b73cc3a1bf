#!/usr/bin/env bash
# Configures and builds the tree into $ZYR_BUILD_DIR (default build/; build-asan/ when
# ZYR_SANITIZE=1, ASan + UBSan; build-tsan/ when ZYR_SANITIZE=thread, ThreadSanitizer).
# Extra arguments go to cmake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
san="${ZYR_SANITIZE:-0}"
case "$san" in
  1|address) def_dir="$root/build-asan"; sanflag=ON ;;
  thread)    def_dir="$root/build-tsan"; sanflag=thread ;;
  *)         def_dir="$root/build";      sanflag=OFF ;;
esac
dir="${ZYR_BUILD_DIR:-$def_dir}"
# A new build folder is made with Clang, which scripts/install-deps.sh installs (the fuzz build
# needs it too): the whole build with the tests takes about a quarter less processor time than
# with GCC, most of it in the test units. CC and CXX choose another compiler (e.g. CC=gcc
# CXX=g++); a folder keeps the compiler it was made with.
if [ ! -f "$dir/CMakeCache.txt" ] && [ -z "${CC:-}${CXX:-}" ] && command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
fi
cmake -S "$root" -B "$dir" -G Ninja -DZYR_SANITIZE=$sanflag "$@" >/dev/null
# Build output goes to stderr: stdout carries only the build folder for the callers.
cmake --build "$dir" -j "${ZYR_BUILD_JOBS:-$(nproc)}" >&2
echo "$dir"
