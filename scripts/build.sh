#!/usr/bin/env bash
# Configures and builds the tree into $ZYR_BUILD_DIR (default build/, or build-asan/
# when ZYR_SANITIZE=1). Extra arguments go to cmake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
san="${ZYR_SANITIZE:-0}"
if [ "$san" = "1" ]; then def_dir="$root/build-asan"; else def_dir="$root/build"; fi
dir="${ZYR_BUILD_DIR:-$def_dir}"
sanflag=OFF; [ "$san" = "1" ] && sanflag=ON
cmake -S "$root" -B "$dir" -G Ninja -DZYR_SANITIZE=$sanflag "$@" >/dev/null
# Build output goes to stderr: stdout carries only the build folder for the callers.
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
