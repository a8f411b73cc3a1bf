#!/usr/bin/env bash
# Collects the interface's texts (qsTr/tr in resources/qml and app/) into the translation
# catalogues resources/translations/Translation_<code>.ts, keeping what is translated.
# Run it after adding or changing texts; the build turns the catalogues into .qm files.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
for code in zh cs nl pt ru; do
  "$LUPDATE" -silent -locations none -no-obsolete -extensions qml,js,cpp,h resources/qml app \
    -target-language "$code" -ts "resources/translations/Translation_${code}.ts"
done
