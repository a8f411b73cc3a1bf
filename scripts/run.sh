#!/usr/bin/env bash
# Installs what is missing, builds the tree and starts the wallet. The terminal gets a few lines
# of what happens (the window is open, the node is reachable or not, the end and its exit
# code); the whole log stays in the wallet's log folder, and the console output of the run in
# a file beside it. ZYR_RUN_VERBOSE=1 prints the whole console output instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
dir="$(bash scripts/build.sh -DZYR_TESTS=OFF | tail -n 1)"
app="$dir/app/vorteline-wallet"
if [ ! -x "$app" ]; then
  echo "The SDK layers are built in $dir; the application is not built yet."
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run under 'xvfb-run -a bash scripts/run.sh' or set QT_QPA_PLATFORM=offscreen." >&2
fi
if [ "${ZYR_RUN_VERBOSE:-0}" = 1 ]; then
  exec "$app" "$@"
fi

if [ -n "${ZYR_DOCUMENTS_DIR:-}" ]; then
  data="$ZYR_DOCUMENTS_DIR/Vorteline-Wallet"
else
  data="${XDG_DATA_HOME:-$HOME/.local/share}/Vorteline-Wallet"
fi
# The console output of this run: in the data folder's log folder when it can be made there.
out_dir="$data/log"
mkdir -p "$out_dir" 2>/dev/null || out_dir="$(mktemp -d)"
out="$out_dir/console-last-run.txt"
echo "Starting the wallet. Its log: $data/log/ (this run's console output: $out)"

"$app" "$@" > "$out" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' INT TERM
# A start that never reaches a node logs no change of the node's state (it starts as not
# connected): said once the services have run a while without any.
(
  waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if grep -q 'Startup\] services started' "$out" 2>/dev/null; then
      waited=$((waited + 1))
      if [ "$waited" -ge 45 ]; then
        grep -q 'Node connection state changed' "$out" 2>/dev/null ||
          echo "No node answers yet: check that the node runs (or choose the node mode and its address under Settings); the wallet keeps trying."
        exit 0
      fi
    fi
    sleep 1
  done
) &
# A few events, each said once or when it changes; colours and the rest stay in the file.
tail -n +1 -F --pid="$pid" "$out" 2>/dev/null | sed -u 's/\x1b\[[0-9;]*m//g' | awk '
  /first frame shown/ && !window { print "The window is open."; window = 1; fflush() }
  /Startup\] services started/ { started = 1 }
  /Node connection state changed: CONNECTED/ && node != "up" { print "The node answers."; node = "up"; fflush() }
  /Node connection state changed: DISCONNECTED/ && started && node != "down" {
    print "No node answers (the wallet keeps trying; the node mode is under Settings)."; node = "down"; fflush() }
  /is already running|cannot start/ { sub(/^\[[^]]*\] \[[A-Z]+\] (\[[^]]*\] )?/, ""); print; fflush() }
' || true
set +e
wait "$pid"
rc=$?
set -e
if [ "$rc" -eq 0 ]; then
  echo "The wallet has closed."
else
  echo "The wallet ended with exit code $rc; the last lines of its console output:"
  tail -n 15 "$out" | sed 's/\x1b\[[0-9;]*m//g'
fi
exit "$rc"
