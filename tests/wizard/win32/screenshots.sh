#!/usr/bin/env bash
# Shows the wizard inside a Wine desktop on a virtual screen and takes a screenshot of
# each of its six pages and of the chooser, walking them with the keyboard as a user
# would, on a demo project at the default project folder. The screen is 1024 x 768 at
# 96 DPI and grows with the DPI (2048 x 1536 at 192), as a screen of the same size in
# inches would.
#   tests/wizard/win32/screenshots.sh <quillmark.exe> <output folder> [dpi]
set -euo pipefail
exe=$(realpath "$1")
shots=$(realpath -m "$2")
dpi=${3:-96}
root=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$shots"
screen="$((1024 * dpi / 96))x$((768 * dpi / 96))"

export QM_WINEPREFIX=${QM_WINEPREFIX:-$root/build/wineprefix-shots-$dpi}
export QM_SCREEN=$screen
source "$root/scripts/wine-session.sh"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1

project="$WINEPREFIX/drive_c/Programme/ASCII/RPG2000/Project"
mkdir -p "$project"
printf '[RPG_RT]\r\nGameTitle=Demo Quest\r\n' >"$project/RPG_RT.ini"
printf 'runtime' >"$project/RPG_RT.exe"

wine explorer "/desktop=shot,$screen" "$exe" >/dev/null 2>&1 &
desktop=""
for _ in $(seq 100); do
  desktop=$(xdotool search --name '^shot' 2>/dev/null | head -1) && [ -n "$desktop" ] && break
  sleep 0.2
done
[ -n "$desktop" ] || { echo "no Wine desktop" >&2; exit 1; }
sleep 3
xdotool windowfocus --sync "$desktop"
# The pointer in the desktop's corner, over no control: no tooltip shows in the pictures.
xdotool mousemove --sync 0 0

shot() {
  sleep 1.5
  import -window root "$shots/$1.png"
  echo "$shots/$1.png"
}
key() { xdotool key --delay 150 "$@"; }

shot page1
key space            # browse: the chooser opens on the demo project
sleep 1.5
shot chooser
key Return           # OK
sleep 1.5
key alt+a
shot page2
key alt+a
shot page3
key alt+a
shot page4
key alt+a
shot page5
key alt+a
shot page6
key alt+e
sleep 1
