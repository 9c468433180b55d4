#!/usr/bin/env bash
# Measures the Launcher under Wine: its CPU time over a ten-second game run beside the
# game's own, and the time from starting it to the game's window beside starting the game
# alone. A benchmark, not a test: CI does not run it.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target launcher_benchmark
export QM_WINEPREFIX=${QM_WINEPREFIX:-$PWD/build/wineprefix-benchmark}
source scripts/wine-session.sh
wine build/win32/benchmarks/launcher/launcher_benchmark.exe | tr -d '\r'
