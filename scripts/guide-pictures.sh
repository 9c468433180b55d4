#!/usr/bin/env bash
# Cuts the guide's pictures out of the screenshots of tests/wizard/win32/screenshots.sh
# (96 DPI): each window below its title bar and inside its frame, the wizard's pages as
# schritt1.png ... schritt6.png and the chooser as ordner.png. The PNGs carry no time, so
# the same screenshots give the same bytes.
#   scripts/guide-pictures.sh <screenshot folder> <picture folder>
set -euo pipefail
shots=$1
pictures=$2
mkdir -p "$pictures"
caption='#3296FA'  # Wine's active caption: only the window in front has it

# The bounding box (WxH+X+Y) of the active caption, rows 0 to $2 left out.
caption_box() {
  convert "$1" -fill black -draw "rectangle 0 0 100000 $2" -fill black +opaque "$caption" \
    -fill white -opaque "$caption" -format '%@' info:
}
# The box of whatever is not the desktop's background.
window_box() { convert "$1" -format '%@' info:; }
# The box of what differs between two screenshots, inside the given rectangle.
changed_box() {
  compare "$1" "$2" -compose src -highlight-color white -lowlight-color black png:- 2>/dev/null |
    convert - -fill black -draw "rectangle 0 0 100000 $3" -draw "rectangle 0 0 $4 100000" \
      -draw "rectangle $5 0 100000 100000" -format '%@' info: || true
}
read_box() { IFS='x+' read -r "$2" "$3" "$4" "$5" <<<"$1"; }
# Writes the part of $1 below the caption and inside the frame; the window's outer
# bottom row is $3.
cut() {
  local w h x y
  read_box "$2" w h x y
  local frame=$((x - outer_x))
  local top=$((y + h))
  local height=$(($3 - frame - top + 1))
  convert "$1" -crop "${w}x${height}+${x}+${top}" +repage -strip \
    -define png:exclude-chunks=date,time "$4"
}

for page in 1 2 3 4 5 6; do
  shot=$shots/page$page.png
  read_box "$(window_box "$shot")" outer_w outer_h outer_x outer_y
  cut "$shot" "$(caption_box "$shot" -1)" $((outer_y + outer_h - 1)) "$pictures/schritt$page.png"
done

# The chooser stands over page 1, whose caption it makes inactive.
read_box "$(caption_box "$shots/page1.png" -1)" wizard_w wizard_h wizard_x wizard_y
wizard_caption_bottom=$((wizard_y + wizard_h - 1))
chooser_caption=$(caption_box "$shots/chooser.png" "$wizard_caption_bottom")
read_box "$chooser_caption" cw ch cx cy
read_box "$(changed_box "$shots/page1.png" "$shots/chooser.png" "$wizard_caption_bottom" \
  $((cx - 4)) $((cx + cw + 3)))" outer_w outer_h outer_x outer_y
cut "$shots/chooser.png" "$chooser_caption" $((outer_y + outer_h - 1)) "$pictures/ordner.png"
