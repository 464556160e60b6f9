#!/usr/bin/env bash
# Cross-builds ZN_WLanAPI.dll and its Windows tests with mingw-w64 and runs them under Wine:
# the check of the DLL's export table, then the test program over the real registry (the
# portable suites and the Windows-only ones), whose GoogleTest summary this prints.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
scripts/deps.sh win32

build=build/win32
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all
# Wine takes the ANSI code page from the locale: C.UTF-8 gives Windows-1252, the device's.
export LC_ALL=C.UTF-8

echo "== win32: build" >&2
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs"

# A Wine prefix of our own, made once; no display is needed.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== win32: Wine prefix $WINEPREFIX" >&2
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

echo "== win32: tests" >&2
status=0
ctest --preset win32 --verbose || status=$?
# Leave no Wine server of this prefix behind.
wineserver -k 2>/dev/null || true
exit "$status"
