#!/bin/sh
# Regenerates src/text/ChineseTextTables.cpp. Needs g++, glibc's iconv
# modules, opencc (for opencc_dict) and libopencc-data. Builds in a temporary
# directory; the only file it touches in the tree is the generated one.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
dicts=${OPENCC_DATA:-/usr/share/opencc}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(dpkg-query -W -f='${Version}' libopencc-data 2>/dev/null || echo unknown)

opencc_dict -i "$dicts/STCharacters.ocd2" -o "$work/st.txt" -f ocd2 -t text
opencc_dict -i "$dicts/TSCharacters.ocd2" -o "$work/ts.txt" -f ocd2 -t text

g++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast \
  -Werror -I"$root/src" "$root/tools/gen-text-tables/GenTextTables.cpp" -o "$work/gen-text-tables"

"$work/gen-text-tables" "$work/st.txt" "$work/ts.txt" "$root/src/text/ChineseTextTables.cpp" "$version"
