#!/usr/bin/env bash
# Makes the tiny logo files that tests/logo decodes (ImageMagick). The files are
# committed; run this again only to change them. BMP files are written by the tests.
set -euo pipefail
cd "$(dirname "$0")"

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
