#!/usr/bin/env bash
# Makes the release archive build/package/Kelvane-<version>.zip: the x64 and
# x86 Kelvane.exe, a short read-me and the licence. Builds the two Windows
# presets first (quick when they are up to date).
#   tools/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix zip

version=$(sed -nE 's/^project\(Kelvane VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }

for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target Kelvane >/dev/null
done

staging=build/package/Kelvane-$version
archive=build/package/Kelvane-$version.zip
rm -rf "$staging" "$archive"
mkdir -p "$staging/x64" "$staging/x86"
cp build/win64/src/app/Kelvane.exe "$staging/x64/"
cp build/win32/src/app/Kelvane.exe "$staging/x86/"
# CR LF, so that Notepad on older Windows shows the lines.
sed 's/$/\r/' docs/package-readme.txt >"$staging/README.txt"
sed 's/$/\r/' LICENSE >"$staging/LICENSE.txt"
(cd build/package && zip -qrX "Kelvane-$version.zip" "Kelvane-$version")
echo "$archive"
