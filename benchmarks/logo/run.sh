#!/usr/bin/env bash
# Packs a 1920 x 1080 photo as the start logo and reads it back: natively beside
# ImageMagick's PNG writer for the same pixels, then the shipped 32-bit build under Wine;
# times the wizard from the logo file dialog's going to the picked picture on the screen;
# and times the Launcher from its start to its logo on the screen, the photo beside a tiny
# logo in the same run, on a full-HD screen of its own where the photo stands unscaled.
# An argument "show" runs only the last.
# A benchmark, not a test: CI does not run it.
set -euo pipefail
cd "$(dirname "$0")/../.."
for preset in native win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target logo_picture_benchmark
done
cmake --build --preset win32 --target logo_pick_benchmark logo_show_benchmark
# A photo-like picture, the same each time: soft shapes with a grain that JPEG keeps.
photo=build/benchmark-logo/photo.jpg
if [ ! -f "$photo" ]; then
  mkdir -p "$(dirname "$photo")"
  convert -size 1920x1080 -seed 7 plasma:'#6a8caf-#e8c27a' -blur 0x1 -attenuate 0.3 \
    +noise Gaussian -quality 90 "$photo"
fi
if [ "${1:-}" != show ]; then
echo "== native, beside ImageMagick $(convert -version | sed -n '1s/Version: ImageMagick \([^ ]*\).*/\1/p')"
build/native/benchmarks/logo/logo_picture_benchmark "$photo" "$(command -v convert)"
echo "== the shipped build under Wine"
export QM_WINEPREFIX=${QM_WINEPREFIX:-$PWD/build/wineprefix-benchmark}
source scripts/wine-session.sh
wine build/win32/benchmarks/logo/logo_picture_benchmark.exe "Z:$(realpath "$photo")" | tr -d '\r'
echo "== the wizard's logo page under Wine"
wine build/win32/benchmarks/logo/logo_pick_benchmark.exe "Z:$PWD/tests/data/logo_large_flat.jpeg" | tr -d '\r'
fi
echo "== the Launcher's logo under Wine (the machine may be shared: compare within a run)"
(
  export QM_SCREEN=1920x1080 QM_WINEPREFIX=${QM_WINEPREFIX:-$PWD/build/wineprefix-benchmark}-show
  source scripts/wine-session.sh
  # A window manager, as every desktop has one.
  openbox >/dev/null 2>&1 &
  wine build/win32/benchmarks/logo/logo_show_benchmark.exe "Z:$(realpath "$photo")" | tr -d '\r'
  kill $! 2>/dev/null || true
)
