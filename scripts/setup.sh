#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks.
#   scripts/setup.sh          everything CI needs: the release build and every test
#   scripts/setup.sh --build  only the release build: the programs, their screenshots
#                             under Wine for the guide, and the zip
# Idempotent: when everything is there it only checks and returns.
set -euo pipefail

# Configuring the win32 preset reads GoogleTest's sources; the release builds none of it.
build_packages=(
  cmake ninja-build googletest
  g++-mingw-w64-i686-posix
  libstb-dev libz-mingw-w64-dev
  wine wine32:i386
  xvfb x11-utils xdotool imagemagick
  git zip python3
)
test_packages=(
  g++ pkg-config
  libgtest-dev libbenchmark-dev
  openbox
  zlib1g-dev
  clang libclang-rt-14-dev
  libxml2-utils
  unzip
)

case "${1:-}" in
  --build) packages=("${build_packages[@]}") ;;
  "") packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh [--build]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
