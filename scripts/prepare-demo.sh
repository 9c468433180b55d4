#!/usr/bin/env bash
# Puts a demo game project at the wizard's default project folder of the Wine prefix
# ("C:\Programme\ASCII\RPG2000\Project"): the stand-in runtime as RPG_RT.exe beside an
# RPG_RT.ini with its GameTitle. A folder that already holds a project is left alone, so an
# install made in an earlier run stays as it was. Expects WINEPREFIX (scripts/run.sh sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

project="$WINEPREFIX/drive_c/Programme/ASCII/RPG2000/Project"
standin=build/win32/tests/fixtures/standin_game/standin_game.exe

for file in RPG_RT.exe RPG_RT.ini RPG.res RPG.ini; do
  [ -e "$project/$file" ] && exit 0
done
if [ ! -f "$standin" ]; then
  echo "prepare-demo: $standin is missing; build the win32 preset first" >&2
  exit 1
fi
mkdir -p "$project"
cp "$standin" "$project/RPG_RT.exe"
# The wizard reads the title from the ini's 21st byte on, as RPG Maker writes the file.
printf '[RPG_RT]\r\nGameTitle=Quillmark Demo\r\n' > "$project/RPG_RT.ini"
echo "prepare-demo: demo game at C:\\Programme\\ASCII\\RPG2000\\Project"
