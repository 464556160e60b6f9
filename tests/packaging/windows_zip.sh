#!/usr/bin/env bash
# The Windows ZIP of a build: cpack, unpacked in a fresh place, laid out as bin/, lib/,
# include/ with the README, which carries the licence; a C program compiled against its
# include/ and linked with its import library by the build's mingw-w64 compiler, run under
# Wine beside the ZIP's DLL.
# Usage: windows_zip.sh BUILD_DIR VERSION C_COMPILER  (WINEPREFIX: the build's Wine prefix)
set -euo pipefail
build=$1 version=$2 compiler=$3
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack" 2>&1) || { cat "$work/cpack" >&2; fail "cpack"; }
zip="$(ls "$work"/out/ZN_WLanAPI-"$version"-win*.zip)"
unzip -q "$zip" -d "$work/unpacked"
top="$work/unpacked/$(basename "$zip" .zip)"
listed="$(cd "$top" && find . -type f | sort | tr '\n' ' ')"
[ "$listed" = "./README.txt ./bin/ZN_WLanAPI.dll ./include/ZN_WLanAPI.h ./include/ZN_WLanAPI_stdint.h ./lib/ZN_WLanAPI.def ./lib/ZN_WLanAPI.lib " ] ||
  fail "the ZIP holds: $listed"
grep -q "ZN_WLanAPI $version for Windows" "$top/README.txt" || fail "README.txt"
! grep -qv $'\r$' "$top/README.txt" || fail "README.txt has lines that do not end with CR LF"
# The MIT License, whole, as its terms ask of every copy.
licence="$(cd "$here/../.." && pwd)/LICENSE"
[ "$(tr -d '\r' <"$top/README.txt" | tail -n "$(wc -l <"$licence")")" = "$(cat "$licence")" ] ||
  fail "README.txt does not end with the text of LICENSE"

"$compiler" -std=c11 -Wall -Wextra -Werror -I"$top/include" -o "$top/bin/gate.exe" "$here/consumer/gate.c" \
  "$top/lib/ZN_WLanAPI.lib"
output="$(cd "$top/bin" && WINEDEBUG=-all wine gate.exe | tr -d '\r')"
[ "$output" = "GetAllConfigName 80" ] || fail "gate.exe under Wine: $output"
echo "windows zip: ok"
