#!/usr/bin/env bash
# Builds the release from the committed tree and writes dist/quillmark-<version>-win32.zip:
# the wizard, the guides in German and English with pictures taken anew from the wizard,
# the licence, the third-party notices, the changes, a short readme, a record of the
# toolchain that built it, and SHA256SUMS of those files; beside the zip, SHA256SUMS of
# the zip. The same commit gives the same bytes wherever the tree lies: the programs carry
# no time or folder of the build, the pictures no time, and the zip's entries have fixed
# times, modes and order.
#   scripts/package.sh [--dirty]
#   --dirty  build a tree with changes not committed; the version is then marked -dirty
#   QM_JOBS  parallel build jobs (default: one for each processor)
set -euo pipefail
cd "$(dirname "$0")/.."
allow_dirty=0
case "${1:-}" in
  --dirty) allow_dirty=1 ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--dirty]" >&2; exit 2 ;;
esac
scripts/setup.sh --build

# The version has one home: project(... VERSION ...) in CMakeLists.txt.
version=$(sed -n 's/^project(Quillmark VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
commit=$(git rev-parse HEAD)
short=$(git rev-parse --short=12 HEAD)
changes=$(git status --porcelain)
if [ -n "$changes" ]; then
  if [ "$allow_dirty" != 1 ]; then
    {
      echo "package: refused: the tree has changes that are not committed:"
      echo "$changes"
      echo "A release is built from a commit, so that anyone can build the same bytes from it."
      echo "Commit or stash the changes, or build this tree anyway, marked as"
      echo "$version-dirty, with: scripts/package.sh --dirty"
    } >&2
    exit 1
  fi
  version=$version-dirty
  commit=$commit-dirty
  short=$short-dirty
fi

# A build folder of its own: the commit it names stays out of the everyday builds.
build=build/release
cmake --preset win32 -B "$build" -DQM_COMMIT="$short" >/dev/null
cmake --build "$build" --target quillmark -j "${QM_JOBS:-$(nproc)}"

name=quillmark-$version-win32
stage=build/package/$name
rm -rf build/package
mkdir -p "$stage/Anleitung" dist
cp "$build/wizard/quillmark.exe" "$stage/"

# The guides' pictures come from this very build, so they cannot show an older wizard.
tests/wizard/win32/screenshots.sh "$build/wizard/quillmark.exe" build/package/shots 96 >/dev/null
scripts/guide-pictures.sh build/package/shots "$stage/Anleitung"
cp docs/guide/Anleitung.html docs/guide/Guide.html "$stage/"

# Windows line ends, and a byte-order mark: the Notepad of Windows 7 shows no other line
# ends, and reads UTF-8 without the mark as the ANSI code page.
crlf() { { printf '\xef\xbb\xbf'; sed 's/\r$//; s/$/\r/' "$1"; } >"$stage/$2"; }
crlf LICENSE LICENSE.txt
crlf THIRD-PARTY-NOTICES.txt THIRD-PARTY-NOTICES.txt
crlf CHANGES.txt CHANGES.txt
crlf LIESMICH.txt LIESMICH.txt
scripts/buildinfo.sh "$version" "$commit" >build/package/BUILDINFO.txt
crlf build/package/BUILDINFO.txt BUILDINFO.txt
(
  cd "$stage"
  find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS
  find . -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
  find . -type d -exec chmod 755 {} + && find . -type f -exec chmod 644 {} +
)
zip_file=dist/$name.zip
rm -f "$zip_file"
(
  cd build/package
  # -X: no extra fields (owner, times beyond the DOS time); names in one fixed order.
  find "$name" -printf '%p\n' | LC_ALL=C sort | TZ=UTC zip -X -D -9 -q "../../$zip_file" -@
)
(cd dist && sha256sum "$name.zip" >SHA256SUMS)
echo "package: $zip_file"
cat dist/SHA256SUMS
