#!/usr/bin/env bash
# Builds the wizard (with the Launcher it carries) and starts it under Wine, in a Wine
# prefix kept between runs, on a demo project. Ends when the wizard's window is closed,
# with nothing of Wine left running.
#   QM_JOBS  parallel build jobs (default: one for each processor)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --build
cmake --preset win32 >/dev/null
# The wizard, and the stand-in runtime that plays the demo project's game.
cmake --build --preset win32 --target quillmark standin_game -j "${QM_JOBS:-$(nproc)}"

export QM_WINEPREFIX=${QM_WINEPREFIX:-$PWD/build/wineprefix-run}
export QM_KEEP_PREFIX=1
export QM_KEEP_DESKTOP=0  # the run ends with the wizard, so nothing need keep Wine's desktop open
# On a desktop, use its display; without one, a virtual screen of its own (see README).
[ -n "${DISPLAY:-}" ] && export QM_HEADLESS=0
source scripts/wine-session.sh
scripts/prepare-demo.sh
echo "Quillmark runs on display $DISPLAY; close its window to end."
# Every program of the prefix opens inside one Wine desktop, drawn with frames as on Windows.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Quillmark /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Quillmark /d 1024x768 /f >/dev/null 2>&1
# Returns when the wizard's process has ended, not when Wine's desktop closes seconds later:
# the session's exit ends the wineserver, and with it the desktop and the virtual screen.
wine build/win32/wizard/quillmark.exe
