#!/usr/bin/env bash
# Remakes the pictures in docs/pictures that the README shows: the x64
# Kelvane.exe under Wine with its stand-in games, as the end-to-end tests
# drive it, one picture per window and tab they visit. The pictures are taken
# afresh, so they never drift from the program.
#   tools/make-pictures.sh              build, run the end-to-end tests, copy
#   tools/make-pictures.sh --from DIR   copy the screenshots of a run already made
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--from" ]; then
  shots=$(realpath "$2")
else
  tools/ensure-packages.sh cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool imagemagick \
    fonts-wqy-microhei
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 >/dev/null
  shots=$(mktemp -d)
  trap 'rm -rf "$shots"' EXIT
  # A failing test still leaves the pictures of the windows it reached; the
  # run's own verdict belongs to tools/run-tests.sh.
  KELVANE_OWN_DISPLAY=1 KELVANE_SCREENSHOTS="$shots" tests/e2e/with-wine-display.sh build/win64 wine \
    build/win64/tests/e2e/e2e_tests.exe --gtest_brief=1 || true
fi

command -v mogrify >/dev/null || tools/ensure-packages.sh imagemagick
compgen -G "$shots/*.png" >/dev/null || { echo "no screenshots in $shots" >&2; exit 1; }
rm -rf docs/pictures
mkdir -p docs/pictures
cp "$shots"/*.png docs/pictures/
# The screenshots hold the whole virtual screen; the picture is the window.
mogrify -trim +repage docs/pictures/*.png
ls docs/pictures | wc -l | xargs echo "pictures in docs/pictures:"
