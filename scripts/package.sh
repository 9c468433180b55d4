#!/usr/bin/env bash
# Builds the release and writes dist/quillmark-<version>-win32.zip: the wizard, the guide
# for game makers, the licence and SHA256SUMS of those files; beside the zip, SHA256SUMS
# of the zip. The same commit gives the same bytes wherever the tree lies: the programs
# carry no time or folder of the build, and the zip's entries have fixed times, modes
# and order.
#   QM_JOBS  parallel build jobs (default: one for each processor)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# The version has one home: project(... VERSION ...) in CMakeLists.txt.
version=$(sed -n 's/^project(Quillmark VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target quillmark -j "${QM_JOBS:-$(nproc)}"

name=quillmark-$version-win32
stage=build/package/$name
rm -rf build/package
mkdir -p "$stage/Anleitung" dist
cp build/win32/wizard/quillmark.exe "$stage/"
# Windows line ends: the Notepad of Windows 7 shows no others.
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
cp docs/guide/Anleitung.html "$stage/"
cp docs/guide/Anleitung/*.png "$stage/Anleitung/"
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
