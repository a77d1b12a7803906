#!/usr/bin/env bash
# Runs a command with a Wine prefix kept in the build folder and, when there is
# no display (or KELVANE_OWN_DISPLAY=1), on a virtual X display of its own that
# is stopped afterwards; the command then sees KELVANE_VIRTUAL_DISPLAY=1.
#   tests/e2e/with-wine-display.sh <build dir> <command...>
set -euo pipefail

build_dir=$(realpath "$1")
shift

export WINEPREFIX="$build_dir/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# Wine asks to install Mono and Gecko on a fresh prefix; the tests need
# neither. The machines have no sound card: without the audio drivers the
# prompt sounds are skipped quietly instead of filling the log with errors.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"

xvfb_pid=""
stop_display() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop_display EXIT

if [ "${KELVANE_OWN_DISPLAY:-}" = 1 ] || [ -z "${DISPLAY:-}" ]; then
  display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  export DISPLAY=":$display"
  export KELVANE_VIRTUAL_DISPLAY=1
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix in $WINEPREFIX (once)"
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi

# Settings of the prefix, applied once per version of this list:
# - with no window manager on a virtual display, Wine must take X focus
#   changes as activation itself, or a window focused with xdotool never
#   becomes the foreground window;
# - message boxes use Wine's default dialog fonts, which have no Chinese
#   glyphs: link them to the CJK font installed beside Wine.
settings_version=1
if [ "$(cat "$WINEPREFIX/kelvane-settings" 2>/dev/null)" != "$settings_version" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null 2>&1
  for font in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif' 'Segoe UI'; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$font" \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  done
  wineserver -w
  echo "$settings_version" >"$WINEPREFIX/kelvane-settings"
fi

"$@"
