#!/bin/sh
# Stand-in for the programs of a locally installed node, for tests. Linked into
# <root>/bin under the names vorteline-node, vorteline-node-cli, vorteline-node-config and
# vorteline-node-tool; <root> holds what they answer (see README.md):
#   <root>/calls.log               every run appended: program and arguments, tab-separated
#   <root>/out/<program args>      printed as it is ("/" in the name written as "%")
#   <root>/out/<program args>.exit exit status of that run (default 0)
#   <root>/hang/<program>          the program prints a little and never ends
#   <root>/config/<file>/<section>/<key>  values of "vorteline-node-config -e config ... get|ensure"
#   <root>/service/state           "running" or "stopped", while the fake node is this install's
#                                  node (fakenode.py --service <root>): "vorteline-node-config -e
#                                  service status" reports it, "... start" and "... stop" set it,
#                                  and the fake node follows it (before any out/ file)
#   <root>/var/lib/ca/<name>.vcert  certificates of "vorteline-node-tool cert ...": real ones
#                                  made by <root>/bin/zyr-standin-cert when the install holds
#                                  it (local_install.sh links it), else copies of
#                                  <root>/template.vcert and <root>/template_public.vcert when
#                                  present, else a line of text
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
if [ "$name" = vorteline-node-config ] && [ "$1" = -e ] && [ "$2" = service ] && [ -f "$root/service/state" ]; then
  set_state() { printf '%s' "$1" > "$root/service/state.$$" && mv -f "$root/service/state.$$" "$root/service/state"; }
  case "$3" in
    status) printf 'service: enabled\nprocess: %s\n' "$(cat "$root/service/state")"; exit 0;;
    start) set_state running; echo "service: started"; exit 0;;
    stop) set_state stopped; echo "service: stoped"; exit 0;;
  esac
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
if [ "$name" = vorteline-node-tool ] && [ "$1" = cert ]; then
  ca="$root/var/lib/ca"
  maker="$root/bin/zyr-standin-cert"
  [ -x "$maker" ] || maker=
  case "$2 $3" in
    "create "*)  # cert create NAME TYPE [-seed S]
      mkdir -p "$ca"
      if [ -n "$maker" ]; then
        rm -f "$ca/$3.vcert"
        "$maker" create "$3" "$4" "$ca/$3.vcert" || { echo "error: cannot create $3"; exit 0; }
      elif [ -f "$root/template.vcert" ]; then cp "$root/template.vcert" "$ca/$3.vcert"
      else printf 'stand-in certificate %s %s\n' "$3" "$4" > "$ca/$3.vcert"; fi
      echo "Cert $3 created"
      exit 0;;
    "add_metadata "*)  # cert add_metadata NAME KEY:0:LENGTH:VALUE
      if [ -f "$ca/$3.vcert" ]; then echo "Metadata added"; else echo "error: no certificate $3"; fi
      exit 0;;
    "pkey show")  # cert pkey show NAME: the key's hash, or without the maker "0x" and the
                  # name's bytes in upper-case hexadecimal
      if [ -f "$ca/$4.vcert" ] && [ -n "$maker" ]; then
        "$maker" pkey "$ca/$4.vcert" || echo "Can't find cert $4"
      elif [ -f "$ca/$4.vcert" ]; then
        printf '0x%s\n' "$(printf '%s' "$4" | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')"
      else echo "Can't find cert $4"; fi
      exit 0;;
    "create_cert_pkey "*)  # cert create_cert_pkey NAME PUBLIC_NAME
      if [ -f "$ca/$3.vcert" ]; then
        if [ -n "$maker" ]; then
          rm -f "$ca/$4.vcert"
          "$maker" public "$ca/$3.vcert" "$4" "$ca/$4.vcert" || { echo "Can't find cert $3"; exit 0; }
        elif [ -f "$root/template_public.vcert" ]; then cp "$root/template_public.vcert" "$ca/$4.vcert"
        else printf 'stand-in public certificate %s\n' "$4" > "$ca/$4.vcert"; fi
        echo "Cert $4 with public key has been created"
      else echo "Can't find cert $3"; fi
      exit 0;;
  esac
fi
echo "$name: $*"
