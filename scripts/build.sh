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
cmake -S "$root" -B "$dir" -G Ninja -DZYR_SANITIZE=$sanflag "$@" >/dev/null
# Build output goes to stderr: stdout carries only the build folder for the callers.
cmake --build "$dir" -j "${ZYR_BUILD_JOBS:-$(nproc)}" >&2
echo "$dir"
