#!/usr/bin/env bash
# Fetches the charting library of the DEX price chart once from npm and vendors its standalone
# production build and licence under resources/chart/. The build and CI use the committed
# copy; run this only to change the version, then update the SHA-256 in the README.
set -euo pipefail
version=5.2.0
# The registry's integrity value of the package archive, checked before anything is unpacked.
integrity='sha512-ey3Vas8UhV06ni+LT9TA1nEe4y8So4Mi6CL/oarNHFMyTktz/xy8e8+oh04Q//eO3t6etvFXgayz2fClyFQb5w=='
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/resources/chart"
work=$(mktemp -d "$root/.chart-fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "lightweight-charts@$version" >/dev/null)
archive="$work/lightweight-charts-$version.tgz"
actual="sha512-$(openssl dgst -sha512 -binary "$archive" | base64 -w0)"
if [ "$actual" != "$integrity" ]; then
    echo "lightweight-charts $version: archive integrity $actual differs from $integrity" >&2
    exit 1
fi
tar -xzf "$archive" -C "$work"
mkdir -p "$out"
cp "$work/package/dist/lightweight-charts.standalone.production.js" "$out/"
cp "$work/package/LICENSE" "$out/lightweight-charts.LICENSE"
sha256sum "$out/lightweight-charts.standalone.production.js"
