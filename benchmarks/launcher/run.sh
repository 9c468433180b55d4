#!/usr/bin/env bash
# Measures the Launcher under Wine: its CPU time over a ten-second game run beside the
# game's own and beside reference programs, and idle behind another program; the time
# from starting it to the game's window beside starting the game alone, from a mouse move
# or a wheel notch to the game's arrow, and from the logo to the game's window; then the
# wizard's time from its start to its window shown and to its being whole (every page
# built), beside a minimal window program. A benchmark, not a test: CI does not run it. An
# argument (start, logo, reference, behind, motion, wheel, cpu, wizard) runs only those
# measurements.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target launcher_benchmark wizard_start_benchmark
export QM_WINEPREFIX=${QM_WINEPREFIX:-$PWD/build/wineprefix-benchmark}
source scripts/wine-session.sh
if [ "${1:-}" != wizard ]; then
  wine build/win32/benchmarks/launcher/launcher_benchmark.exe "$@" | tr -d '\r'
fi
if [ $# = 0 ] || [ "$1" = wizard ]; then
  wine build/win32/benchmarks/launcher/wizard_start_benchmark.exe | tr -d '\r'
fi
