#!/bin/sh
# Gives the keyboard focus to the first visible X window of a Wine program:
# Wine names an X window's class after its executable.
#   focus-x-window.sh <exe name>
window=$(xdotool search --onlyvisible --classname "$1" | head -n 1)
[ -n "$window" ] && exec xdotool windowfocus --sync "$window"
