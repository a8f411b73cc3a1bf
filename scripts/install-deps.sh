#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. Idempotent: it asks apt only
# for packages that are missing. Package lists live in scripts/deps/apt-*.txt, one
# name a line (# comments allowed), so each part of the tree declares its own.
# With --vectors it also installs the npm packages of tests/vectors/ (only needed to
# regenerate committed test vectors, never by CI).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

want=()
for list in "$here"/deps/apt-*.txt; do
  [ -f "$list" ] || continue
  while read -r line; do
    line="${line%%#*}"; line="$(echo "$line" | xargs)"
    [ -n "$line" ] && want+=("$line")
  done < "$list"
done

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-deps: all ${#want[@]} packages present"
fi

if [ "${1:-}" = "--vectors" ] && [ -f "$root/tests/vectors/package.json" ]; then
  (cd "$root/tests/vectors" && npm install --no-audit --no-fund)
fi
