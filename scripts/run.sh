#!/usr/bin/env bash
# Builds the wizard and starts it under Wine, in a Wine prefix kept between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"

export QM_WINEPREFIX=${QM_WINEPREFIX:-$PWD/build/wineprefix-run}
export QM_KEEP_PREFIX=1
export QM_KEEP_DESKTOP=0  # the run ends when the wizard's programs have ended
# On a desktop, use its display; without one, a virtual screen (see README for a look).
[ -n "${DISPLAY:-}" ] && export QM_HEADLESS=0
source scripts/wine-session.sh
[ -x scripts/prepare-demo.sh ] && scripts/prepare-demo.sh
echo "Quillmark runs on display $DISPLAY; close its window to end."
wine explorer /desktop=Quillmark,1024x768 build/win32/wizard/quillmark.exe
wineserver -w
