#!/usr/bin/env bash
# Builds both presets and runs every test: natively, then the Windows side under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

# The readers of untrusted bytes, fuzzed for a short fixed time.
[ -x scripts/fuzz.sh ] && scripts/fuzz.sh

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
source scripts/wine-session.sh
# A Wine process that outlives its test must not hang the run.
timeout 1800 ctest --preset win32 -j 2
# The run command ends within seconds of the wizard's window being closed.
timeout 300 tests/release/run_script_ends.sh

# Above 96 DPI the game's pixels are larger than the screen's: the layer's host must count in
# the game's, in a prefix of its own told 192 DPI.
(
  export QM_WINEPREFIX=$PWD/build/wineprefix-192dpi QM_DPI=192
  source scripts/wine-session.sh
  timeout 600 ctest --preset win32 -R '^HostPixelsTest\.'
)
