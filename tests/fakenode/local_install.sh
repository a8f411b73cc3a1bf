#!/bin/sh
# Makes a stand-in install of a local node in ROOT for a walk of Local mode by hand (tests make
# the same with ZyrFakeInstall): the node's programs linked to standin.sh and its configuration
# naming the stand-in's command and notification ports.
#   sh tests/fakenode/local_install.sh ROOT RPC_PORT NOTIFY_PORT
# then start the wallet with ZYR_NODE_DIR=ROOT and choose Local mode. With the fake node started
# as "fakenode.py --service ROOT" the service's status, start and stop follow that node (it stops
# on "exit", as a node does); without it the service always reports a running node.
# The certificates the node's tool creates are real ones (the Master Node walk signs its stake
# with them): the script builds the certificate maker in the build folder (ZYR_BUILD_DIR,
# default build/ of this tree) when it is not there yet, and links it into ROOT/bin.
set -eu
if [ $# -ne 3 ]; then
  echo "usage: $0 ROOT RPC_PORT NOTIFY_PORT" >&2
  exit 2
fi
root=$1 rpc=$2 notify=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$root/bin" "$root/out" "$root/etc"
for name in vorteline-node vorteline-node-cli vorteline-node-config vorteline-node-tool; do
  ln -sf "$here/standin.sh" "$root/bin/$name"
done
out() { printf '%s' "$2" > "$root/out/$(printf '%s' "$1" | tr '/' '%')"; }
out "vorteline-node -version" "vorteline-node, 5.3.1, build 42, linux-x86_64
"
out "vorteline-node-config -e service status" "service: enabled
process: running
"
out "vorteline-node-config -e net_list" "name: Dunmoor state:on
name: Pravon state:on
"
build=${ZYR_BUILD_DIR:-$here/../../build}
maker="$build/tests/fakenode/zyr-standin-cert"
if [ ! -x "$maker" ]; then
  echo "building the stand-in's certificate maker in $build"
  cmake --build "$build" --target zyr-standin-cert >/dev/null
fi
ln -sf "$(cd "$(dirname "$maker")" && pwd)/zyr-standin-cert" "$root/bin/zyr-standin-cert"
conf() { mkdir -p "$root/config/$1/$2"; printf '%s' "$4" > "$root/config/$1/$2/$3"; }
conf vorteline-node cli-server listen-address "[127.0.0.1:$rpc]"
conf vorteline-node notify_server listen_address "[127.0.0.1:$notify]"
echo "stand-in install in $root (RPC $rpc, notifications $notify)"
