#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. Idempotent: it asks apt only
# for packages that are missing. Package lists live in scripts/deps/apt-*.txt, one
# name a line (# comments allowed), so each part of the tree declares its own.
# With --vectors it also installs Node.js and npm (scripts/deps/vectors-apt.txt) and the npm
# packages of every tests/vectors/ folder with a package.json: only needed to regenerate the
# committed test vectors, never by CI.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

# install_lists FILE...: installs the packages the lists name that are not installed yet.
install_lists() {
  local want=() list line p
  for list in "$@"; do
    [ -f "$list" ] || continue
    while read -r line; do
      line="${line%%#*}"
      for p in $line; do want+=("$p"); done
    done < "$list"
  done
  [ ${#want[@]} -gt 0 ] || return 0

  # One query for them all (one per package took seconds): the installed ones print
  # "NAME install ok installed"; an unknown name only makes dpkg-query complain.
  local -A have=()
  while read -r p; do
    [ -n "$p" ] && have[$p]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${want[@]}" 2>/dev/null \
             | awk '$2 == "install" && $3 == "ok" && $4 == "installed" { print $1 }' || true)
  local missing=()
  for p in "${want[@]}"; do
    [ -n "${have[$p]:-}" ] || missing+=("$p")
  done

  if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "install-deps: all ${#want[@]} packages present"
  fi
}

install_lists "$here"/deps/apt-*.txt

if [ "${1:-}" = "--vectors" ]; then
  install_lists "$here/deps/vectors-apt.txt"
  while read -r pkg; do
    (cd "$(dirname "$pkg")" && npm install --no-audit --no-fund)
  done < <(find "$root/tests/vectors" -name package.json -not -path '*/node_modules/*')
fi
