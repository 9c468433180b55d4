#!/usr/bin/env bash
# Measures the installer of the shipped 32-bit build under Wine: the menu patch beside a
# one-byte SSE2 scan, and the install of a 1 MB and a 20 MB runtime beside the plain file
# work of the same outcome. The boxes are scripted: no window shows, so no window manager
# is needed.
# A benchmark, not a test: CI does not run it.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target menu_scan_benchmark install_benchmark
export QM_WINEPREFIX=${QM_WINEPREFIX:-$PWD/build/wineprefix-benchmark}
source scripts/wine-session.sh
for benchmark in menu_scan_benchmark install_benchmark; do
  wine build/win32/benchmarks/installer/$benchmark.exe | tr -d '\r'
done
