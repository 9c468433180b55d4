#!/usr/bin/env bash
# The manifest inside quillmark.exe must be well-formed XML that asks for the visual
# styles of Common Controls 6 and declares DPI awareness per monitor (system-wide on
# Windows 7 and 8, which read "true/pm" as "true"): Wine runs a program whose manifest
# is broken or missing, Windows refuses it or blurs it.
#   check_manifest.sh <quillmark.exe> <windres>
set -euo pipefail
exe=$1
windres=$2

# windres prints the RT_MANIFEST resource (type 24) as quoted lines of text.
manifest=$("$windres" -i "$exe" -O rc |
  awk '/^1 24 /{inside=1; next} inside && /^BEGIN/{next} inside && /^END/{exit} inside' |
  sed -e 's/^ *"//' -e 's/"$//' -e 's/\\n$//' -e 's/""/"/g')
[ -n "$manifest" ] || { echo "no manifest resource in $exe" >&2; exit 1; }

fail=0
xmllint --noout - <<<"$manifest" || fail=1
expect() {
  grep -q -- "$1" <<<"$manifest" || { echo "the manifest lacks: $1" >&2; fail=1; }
}
expect 'name="Microsoft.Windows.Common-Controls"'
expect 'version="6.0.0.0"'
expect 'publicKeyToken="6595b64144ccf1df"'
expect '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>'
expect '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>'
expect 'requestedExecutionLevel level="asInvoker"'
exit $fail
