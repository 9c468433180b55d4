#!/usr/bin/env bash
# Makes the tiny logo files that tests/logo decodes (ImageMagick). The files are
# committed; run this again only to change them. Most BMP files are written by the tests.
set -euo pipefail
cd "$(dirname "$0")"
work_rle8=$(mktemp --suffix=.png)

# 3 x 2: red, green, blue / white, black, transparent.
convert -size 3x2 xc:none \
  -fill '#FF0000' -draw 'point 0,0' -fill '#00FF00' -draw 'point 1,0' \
  -fill '#0000FF' -draw 'point 2,0' -fill '#FFFFFF' -draw 'point 0,1' \
  -fill '#000000' -draw 'point 1,1' \
  -strip logo_transparent.gif

# 8 x 8 of one colour: JPEG is lossy, the tests allow for that.
convert -size 8x8 xc:'#C83C28' -strip -quality 95 logo.jpg

# 2 x 1: a half-transparent pixel and an opaque white one.
convert -size 2x1 xc:'#FFFFFF' -fill '#10203080' -draw 'color 0,0 point' \
  -strip -define png:exclude-chunks=date,time logo.png

# 48 x 24 on a palette of 40 colours, as an 8-bit run-length encoded BMP and as a PNG of
# the same pixels: a gradient with a disc and a bar, so every kind of run occurs.
convert -size 48x24 gradient:'#2040A0-#F0C030' -fill white -draw 'circle 12,12 12,4' \
  -fill '#C0392B' -draw 'rectangle 28,6 44,9' +dither -colors 40 -depth 8 -strip "$work_rle8"
convert "$work_rle8" -type Palette -compress RLE BMP3:logo_rle8.bmp
convert "$work_rle8" -strip -define png:exclude-chunks=date,time logo_rle8.png
rm -f "$work_rle8"

# Logos of a realistic size, for the size of the stored logo beside a PNG: a photo-like
# JPEG, and a flat-colour logo with smoothed edges as PNG (354 colours) and as GIF (64).
convert -size 320x200 -seed 4 plasma:'#6a8caf-#e8c27a' -blur 0x1.2 -strip -quality 88 \
  logo_photo.jpg
convert -size 400x150 xc:'#1F2A44' -fill '#F2B134' -draw 'roundrectangle 20,20 130,130 18,18' \
  -fill white -font DejaVu-Sans-Bold -pointsize 44 -annotate +150+92 'Quillmark' \
  -fill '#3B5BA9' -draw 'circle 75,75 75,40' -fill '#9DB9F2' -draw 'rectangle 150,105 380,112' \
  -strip -define png:exclude-chunks=date,time logo_flat.png
convert logo_flat.png +dither -colors 64 -strip logo_flat.gif
# The flat logo's shapes and lettering on a transparent ground, as PNG with alpha.
convert -size 400x150 xc:none -fill '#F2B134' -draw 'roundrectangle 20,20 130,130 18,18' \
  -fill '#1F2A44' -font DejaVu-Sans-Bold -pointsize 44 -annotate +150+92 'Quillmark' \
  -fill '#3B5BA9' -draw 'circle 75,75 75,40' -fill '#9DB9F2' -draw 'rectangle 150,105 380,112' \
  -strip -define png:exclude-chunks=date,time logo_flat_alpha.png

# A logo of full-HD size in one colour, for the wizard's thumbnail of a large JPEG; named
# .jpeg, so that the fuzz run, which takes the *.jpg files, spends no time decoding it.
convert -size 1920x1080 xc:'#2E8B57' -strip -quality 90 logo_large_flat.jpeg

# Files whose size asks much of a decoder, for its bounds: a valid 4096 x 4096 GIF of one
# colour (its LZW chains are as long as codes allow), kept in large/ so that the fuzzer's
# timed runs, which take the files here, do not spend their time decoding it; and a
# progressive JPEG of 80 x 80 whose frame header is made to claim 4096 x 4096 (its scans
# are far too short for that).
mkdir -p large
convert -size 4096x4096 xc:'#3366CC' -strip large/logo_4096_flat.gif
convert -size 80x80 -seed 3 plasma: -interlace JPEG -quality 92 -strip logo_claims_4096.jpg
perl -0777 -pi -e 's/\xFF\xC2(..)\x08..../"\xFF\xC2$1\x08" . pack("nn", 4096, 4096)/se' \
  logo_claims_4096.jpg
# The 48 x 24 palette picture once more as an interlaced PNG: seven passes, each with rows
# and filter bytes of its own.
convert logo_rle8.png -interlace PNG -strip -define png:exclude-chunks=date,time logo_interlaced.png
