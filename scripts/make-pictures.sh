#!/usr/bin/env bash
# Draws the wizard's pictures and icon with ImageMagick into resources/pictures/.
# Every picture is drawn at twice its size at 96 dpi, so that it stays sharp when the
# window scales it down (96 dpi) or only a little (144 and 192 dpi). Flat colours on a
# small palette keep the 8-bit run-length-encoded bitmaps small.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/pictures
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The palette every picture shares.
navy='#1F2A44'; blue='#3B5BA9'; sky='#9DB9F2'; pale='#EEF2FB'; gold='#F2B134'
amber='#C98A12'; red='#C0392B'; grey='#8A93A6'; mist='#D5DAE3'; white='#FFFFFF'
night='#18223D'; dusk='#2A3A6B'; panel='#2E4C9E'; glow='#6F8FE0'

bold=DejaVu-Sans-Bold
sans=DejaVu-Sans

# band <cx> <cy> <inner> <outer> <from> <to>: a ring segment as polygon points, the
# angles in degrees clockwise from the right (ImageMagick strokes wide arcs badly).
band() {
  awk -v cx="$1" -v cy="$2" -v ri="$3" -v ro="$4" -v a0="$5" -v a1="$6" 'BEGIN {
    pi = atan2(0, -1)
    for (a = a0; a <= a1; a += 3) printf "%.1f,%.1f ", cx + ro * cos(a * pi / 180), cy + ro * sin(a * pi / 180)
    for (a = a1; a >= a0; a -= 3) printf "%.1f,%.1f ", cx + ri * cos(a * pi / 180), cy + ri * sin(a * pi / 180)
  }'
}

# bmp <name>: the work file <name>.png as an 8-bit, run-length-encoded bitmap.
bmp() {
  convert "$work/$1.png" +dither -colors 48 -type Palette -compress RLE "BMP3:$out/$1.bmp"
}

# A title screen of a game as the runtime shows it, 178 x 146: night sky, hills, a
# title. $1 file, $2 title's top.
title_screen() {
  convert -size 178x146 "xc:$night" \
    -fill "$dusk" -draw "path 'M 0,110 C 40,86 70,98 100,104 C 130,110 150,92 178,96 L 178,146 L 0,146 Z'" \
    -fill "$white" -draw "circle 16,14 17,15" -draw "circle 160,12 161,13" \
    -draw "circle 28,58 29,59" -draw "circle 150,46 151,47" -draw "circle 166,70 167,71" \
    -font "$bold" -pointsize 22 -fill "$gold" -gravity north -annotate "+0+$2" "GAME" \
    -gravity northwest "$work/$1.png"
}

# A menu window with three lines at x,y: $1 file, $2 x, $3 y, $4..$6 the lines.
menu_window() {
  local x=$2 y=$3
  convert "$work/$1.png" \
    -fill "$panel" -stroke "$white" -strokewidth 2 \
    -draw "roundrectangle $x,$y $((x + 70)),$((y + 54)) 5,5" -stroke none \
    -fill "$glow" -draw "roundrectangle $((x + 5)),$((y + 5)) $((x + 65)),$((y + 19)) 3,3" \
    -font "$bold" -pointsize 12 -fill "$white" \
    -annotate "+$((x + 12))+$((y + 16))" "$4" \
    -annotate "+$((x + 12))+$((y + 32))" "$5" \
    -annotate "+$((x + 12))+$((y + 48))" "$6" \
    "$work/$1.png"
}

# A small play mark in the top left corner: the game starts on this screen.
start_mark() {
  convert "$work/$1.png" -fill "$gold" -stroke "$white" -strokewidth 1.5 \
    -draw "circle 16,16 16,5" -stroke none -fill "$navy" \
    -draw "polygon 13,10 13,22 22,16" "$work/$1.png"
}

# Three start logos in a row, $2 = shown or skipped.
logo_row() {
  convert "$work/$1.png" \
    -fill "$gold" -stroke "$white" -strokewidth 2 -draw "roundrectangle 14,14 54,54 5,5" \
    -fill "$sky" -draw "roundrectangle 69,14 109,54 5,5" \
    -fill "$red" -draw "roundrectangle 124,14 164,54 5,5" -stroke none \
    -font "$bold" -pointsize 22 -fill "$navy" \
    -annotate +27+43 1 -annotate +82+43 2 -annotate +137+43 3 "$work/$1.png"
  if [ "$2" = skipped ]; then
    convert "$work/$1.png" -fill "#18223DB0" -draw "rectangle 8,8 170,60" \
      -stroke "$red" -strokewidth 6 -draw "line 20,16 158,54" -draw "line 20,54 158,16" \
      "$work/$1.png"
  else
    convert "$work/$1.png" -fill "$gold" -stroke none \
      -draw "polygon 56,30 66,34 56,38" -draw "polygon 111,30 121,34 111,38" \
      -draw "polygon 84,62 94,62 89,72" "$work/$1.png"
  fi
}

previews() {
  title_screen menu_bottom 12
  menu_window menu_bottom 54 84 New Load Exit
  title_screen menu_centred 6
  menu_window menu_centred 54 46 New Load Exit

  title_screen order_normal 6
  menu_window order_normal 54 46 New Load Exit
  title_screen order_swapped 6
  menu_window order_swapped 54 46 New Exit Load
  convert "$work/order_swapped.png" -fill "$gold" \
    -draw "polygon 132,72 140,62 148,72" -draw "rectangle 138,72 142,84" \
    -draw "polygon 132,84 140,94 148,84" "$work/order_swapped.png"

  convert -size 178x146 "xc:$night" "$work/logos_shown.png"
  logo_row logos_shown shown
  menu_window logos_shown 54 80 New Load Exit
  convert -size 178x146 "xc:$night" "$work/logos_skipped.png"
  logo_row logos_skipped skipped
  menu_window logos_skipped 54 80 New Load Exit

  title_screen start_title 12
  menu_window start_title 54 84 New Load Exit
  start_mark start_title
  convert -size 178x146 "xc:$night" \
    -fill "$panel" -stroke "$white" -strokewidth 2 \
    -draw "roundrectangle 8,34 170,138 5,5" -stroke none \
    -fill "$glow" -draw "roundrectangle 14,40 164,68 3,3" \
    -fill "$sky" -draw "rectangle 20,45 38,63" -draw "rectangle 20,76 38,94" \
    -draw "rectangle 20,107 38,125" \
    -font "$bold" -pointsize 12 -fill "$white" \
    -annotate +46+59 "File 1" -annotate +46+90 "File 2" -annotate +46+121 "File 3" \
    -font "$bold" -pointsize 13 -fill "$gold" -annotate +40+22 "Load" \
    "$work/start_load.png"
  start_mark start_load
  for name in menu_bottom menu_centred order_normal order_swapped logos_shown \
              logos_skipped start_title start_load; do
    bmp "$name"
  done
}

# The quill of the product, drawn into $1 with its nib at $2,$3 and $4 long (the nib to
# the tip of the feather); it points to the upper right.
quill() {
  local k; k=$(awk "BEGIN{print $4/300}")
  convert "$work/$1.png" -draw "translate $2,$3 scale $k,$k
      fill '$gold' stroke '$amber' stroke-width 3
      path 'M 12,-12 C 52,-112 112,-222 292,-302 C 242,-192 182,-102 52,-32 Z'
      fill none stroke '$white' stroke-width 5
      path 'M 16,-16 C 102,-122 182,-202 282,-292'
      stroke '$amber' stroke-width 3
      line 112,-122 192,-162 line 142,-162 227,-207 line 172,-197 247,-242
      stroke '$navy' stroke-width 7 line 0,0 20,-20" "$work/$1.png"
}

# The round badge of the product: the quill on blue.
badge() {
  convert "$work/$1.png" -fill "$navy" -draw "circle $2,$3 $2,$(($3 - $4 - 6))" \
    -fill "$blue" -draw "circle $2,$3 $2,$(($3 - $4))" "$work/$1.png"
  quill "$1" $(($2 - $4 * 55 / 100)) $(($3 + $4 * 55 / 100)) $(($4 * 13 / 10))
}

pages() {
  # Picture1: the welcome picture of page 1: the badge, the name, and the three things
  # the wizard adds: a title menu, a start logo, the mouse.
  convert -size 354x450 "xc:$pale" "$work/welcome.png"
  badge welcome 177 130 96
  convert "$work/welcome.png" \
    -fill "$navy" -font "$bold" -pointsize 40 -gravity north -annotate +0+248 "Quillmark" \
    -fill "$grey" -font "$sans" -pointsize 17 -annotate +0+300 "per RPG Maker 2000" \
    -gravity northwest -fill "$white" -stroke "$mist" -strokewidth 2 \
    -draw "roundrectangle 49,352 121,424 12,12" -draw "roundrectangle 141,352 213,424 12,12" \
    -draw "roundrectangle 233,352 305,424 12,12" -stroke none \
    -fill "$panel" -draw "roundrectangle 63,368 107,408 4,4" \
    -fill "$glow" -draw "rectangle 67,372 103,380" -fill "$white" \
    -draw "rectangle 70,386 96,390" -draw "rectangle 70,396 92,400" \
    -fill "$gold" -draw "polygon 177,362 185,380 205,381 190,393 195,413 177,402 159,413 164,393 149,381 169,380" \
    -fill "$white" -stroke "$navy" -strokewidth 3 -draw "roundrectangle 253,362 285,414 15,15" \
    -draw "line 253,382 285,382" -draw "line 269,362 269,382" -stroke none \
    -fill "$blue" -draw "path 'M 255,380 L 255,376 C 255,368 260,364 267,364 L 267,380 Z'" \
    "$work/welcome.png"
  bmp welcome

  # Background of Picture3: the mouse, its two buttons and its four directions, on the
  # left; the right is left white for the check boxes.
  convert -size 994x546 "xc:$white" \
    -fill "$pale" -draw "roundrectangle 16,16 566,474 18,18" \
    -fill "$mist" -draw "roundrectangle 206,102 376,392 80,80" \
    -fill "$white" -stroke "$navy" -strokewidth 5 -draw "roundrectangle 200,96 370,386 80,80" \
    -draw "line 200,206 370,206" -draw "line 285,96 285,206" -stroke none \
    -fill "$blue" -draw "path 'M 203,202 L 203,176 C 203,130 230,100 281,99 L 281,202 Z'" \
    -fill "$gold" -draw "path 'M 367,202 L 367,176 C 367,130 340,100 289,99 L 289,202 Z'" \
    -fill "$navy" -draw "roundrectangle 277,128 293,168 8,8" \
    -font "$bold" -pointsize 20 -fill "$white" -annotate +212+190 "Invio" \
    -fill "$navy" -annotate +306+190 "Esc" \
    -fill "$blue" \
    -draw "polygon 285,24 255,62 315,62" -draw "polygon 285,466 255,428 315,428" \
    -draw "polygon 112,246 150,216 150,276" -draw "polygon 458,246 420,216 420,276" \
    -font "$bold" -pointsize 20 -fill "$navy" \
    -annotate +330+52 "Su" -annotate +330+452 "Giù" -annotate +100+310 "Sx" \
    -annotate +440+310 "Dx" \
    "$work/mouse.png"
  bmp mouse

  # Image1: how sensitive the mouse is, a dial from 0 to 12 standing at 6.
  convert -size 246x190 "xc:$white" \
    -fill "$pale" -draw "roundrectangle 4,4 242,186 14,14" \
    -fill "$mist" -draw "polygon $(band 123 120 79 101 180 360)" \
    -fill "$blue" -draw "polygon $(band 123 120 79 101 180 270)" \
    -fill "$navy" -draw "polygon 117,120 129,120 123,40" -draw "circle 123,120 123,108" \
    -font "$bold" -pointsize 20 -fill "$navy" -annotate +20+160 0 -annotate +202+160 12 \
    -fill "$gold" -font "$bold" -pointsize 30 -annotate +113+170 6 \
    "$work/power.png"
  bmp power

  # Image2: the test run. Only its upper right part shows inside its panel.
  convert -size 496x800 "xc:$white" \
    -fill "$pale" -draw "circle 320,118 320,10" \
    -fill "$gold" -stroke "$amber" -strokewidth 4 -draw "circle 320,118 320,40" -stroke none \
    -fill "$white" -draw "polygon 296,76 296,160 366,118" \
    -fill "$navy" -stroke "$white" -strokewidth 3 \
    -draw "polygon 388,150 388,222 404,206 416,234 430,228 418,200 440,200" \
    "$work/test_run.png"
  bmp test_run

  # Image3: a start logo shown on the desktop before the game.
  convert -size 238x188 "xc:$white" \
    -fill "$navy" -draw "roundrectangle 14,10 224,146 10,10" \
    -fill "$sky" -draw "rectangle 26,22 212,134" \
    -fill "$navy" -draw "rectangle 104,146 134,166" -draw "roundrectangle 70,164 168,178 6,6" \
    -fill "$white" -stroke "$navy" -strokewidth 3 -draw "roundrectangle 70,42 168,114 6,6" \
    -stroke none -fill "$gold" -draw "polygon 119,50 128,72 152,72 133,86 140,108 119,95 98,108 105,86 86,72 110,72" \
    -fill "$navy" -draw "rectangle 70,122 168,127" -fill "$gold" -draw "rectangle 70,122 130,127" \
    "$work/start_logo.png"
  bmp start_logo

  # Image5: the finished install. The frame shows its upper part only.
  convert -size 332x430 "xc:$white" \
    -fill "$pale" -draw "roundrectangle 40,14 320,250 18,18" \
    -fill "$amber" -draw "polygon 110,120 230,120 250,230 90,230" \
    -fill "$gold" -draw "polygon 100,100 240,100 230,130 110,130" \
    -fill "$navy" -draw "rectangle 160,100 180,230" \
    -fill "$blue" -stroke "$white" -strokewidth 5 -draw "circle 250,80 250,30" \
    -stroke "$white" -strokewidth 12 -fill none -draw "polyline 226,80 244,98 276,62" \
    "$work/install.png"
  bmp install
}

icon() {
  convert -size 256x256 xc:none -fill "$navy" -draw "roundrectangle 4,4 252,252 48,48" \
    -fill "$blue" -draw "roundrectangle 14,14 242,242 40,40" "$work/icon.png"
  quill icon 62 194 165
  convert "$work/icon.png" -define icon:auto-resize=64,48,40,32,24,20,16 "$out/quillmark.ico"
}

previews
pages
icon
ls -l "$out"
