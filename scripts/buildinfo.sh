#!/usr/bin/env bash
# Prints BUILDINFO.txt of the package: the commit, and the Debian packages (with their
# versions) that built the programs and took the guide's pictures, so that a build on
# another machine knows what to match before it compares sums.
#   scripts/buildinfo.sh <version> <commit>
set -euo pipefail
version=$1
commit=$2

package_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo "nicht installiert"
}
row() { printf '%-22s %s %s\n' "$1:" "$2" "$(package_version "$2")"; }

echo "Quillmark $version für Windows (32 Bit)"
echo
printf '%-22s %s\n' "Commit:" "$commit"
echo
echo "Gebaut auf $(. /etc/os-release && echo "$PRETTY_NAME") mit den Debian-Paketen:"
row "Compiler (C++)" g++-mingw-w64-i686-posix
row "Compiler (C)" gcc-mingw-w64-i686-posix
row "binutils" binutils-mingw-w64-i686
row "mingw-w64-Laufzeit" mingw-w64-i686-dev
row "mingw-w64-Header" mingw-w64-common
row "zlib" libz-mingw-w64-dev
row "stb" libstb-dev
row "CMake" cmake
row "Ninja" ninja-build
echo
echo "Die Bilder der Anleitungen nahm ein Xvfb-Bildschirm (1024 x 768, 96 DPI) auf mit:"
row "Wine" wine
row "Wine (32 Bit)" wine32:i386
row "Xvfb" xvfb
row "ImageMagick" imagemagick
echo
printf '%-22s %s\n' "Compiler meldet:" "$(i686-w64-mingw32-g++-posix --version | head -n1)"
printf '%-22s %s\n' "Linker meldet:" "$(i686-w64-mingw32-ld --version | head -n1)"
