#!/usr/bin/env bash
# Installs what is missing, builds the tree and starts the wallet.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
dir="$(bash scripts/build.sh -DZYR_TESTS=OFF | tail -n 1)"
app="$dir/app/vorteline-wallet"
if [ -x "$app" ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: run under 'xvfb-run -a bash scripts/run.sh' or set QT_QPA_PLATFORM=offscreen." >&2
  fi
  exec "$app" "$@"
else
  echo "The SDK layers are built in $dir; the application is not built yet."
fi
