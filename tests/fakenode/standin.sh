#!/bin/sh
# Stand-in for the programs of a locally installed node, for tests. Linked into
# <root>/bin under the names vorteline-node, vorteline-node-cli, vorteline-node-config and
# vorteline-node-tool; <root> holds what they answer (see README.md):
#   <root>/calls.log               every run appended: program and arguments, tab-separated
#   <root>/out/<program args>      printed as it is ("/" in the name written as "%")
#   <root>/out/<program args>.exit exit status of that run (default 0)
#   <root>/hang/<program>          the program prints a little and never ends
#   <root>/config/<file>/<section>/<key>  values of "vorteline-node-config -e config ... get|ensure"
root=$(dirname "$(dirname "$0")")
name=$(basename "$0")
{
  printf '%s' "$name"
  for a in "$@"; do printf '\t%s' "$a"; done
  printf '\n'
} >> "$root/calls.log"
if [ -e "$root/hang/$name" ]; then
  printf 'partial output'
  exec sleep 3600
fi
key=$name
for a in "$@"; do key="$key $a"; done
key=$(printf '%s' "$key" | tr '/' '%')
if [ -f "$root/out/$key" ]; then
  cat "$root/out/$key"
  if [ -f "$root/out/$key.exit" ]; then exit "$(cat "$root/out/$key.exit")"; fi
  exit 0
fi
if [ "$name" = vorteline-node-config ] && [ "$1" = -e ] && [ "$2" = config ] && [ $# -ge 6 ]; then
  value="$root/config/$3/$4/$5"
  if [ "$6" = ensure ] && [ $# -ge 7 ]; then
    mkdir -p "$(dirname "$value")" && printf '%s' "$7" > "$value"
  fi
  if [ -f "$value" ]; then printf '%s=%s\n' "$5" "$(cat "$value")"; else echo "error: no such value"; fi
  exit 0
fi
echo "$name: $*"
