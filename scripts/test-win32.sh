#!/usr/bin/env bash
# Cross-builds ZN_WLanAPI.dll and its Windows tests with mingw-w64 and runs them under Wine:
# the check of the DLL's export table, then the test programs over the real registry (the
# portable suites and the Windows-only ones), whose GoogleTest summaries this prints.
# Three builds: win32 (x86-64, 64-bit Wine), win32-i686 (32-bit, __stdcall, in a 32-bit
# Wine prefix, as on the device's 32-bit system) and win32-ce (the Windows CE flavour,
# 32-bit, importing only from coredll.dll and iphlpapi.dll; its tests run over the
# coredll.dll made for them, and check the DLL's import table).
# Usage: scripts/test-win32.sh [win32|win32-i686|win32-ce]...   (all three when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
scripts/deps.sh win32
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win32 win32-i686 win32-ce)

export WINEDEBUG=-all
# Wine takes the ANSI code page from the locale: C.UTF-8 gives Windows-1252, the device's.
export LC_ALL=C.UTF-8

status=0
for preset in "${presets[@]}"; do
  case "$preset" in
    win32) arch=win64 ;;
    win32-i686 | win32-ce) arch=win32 ;;
    *) echo "unknown Windows preset: $preset" >&2; exit 2 ;;
  esac
  build="build/$preset"
  export WINEPREFIX="$PWD/$build/wineprefix"

  echo "== $preset: build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"

  # A Wine prefix of our own per build, made once; no display is needed.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== $preset: Wine prefix $WINEPREFIX ($arch)" >&2
    mkdir -p "$WINEPREFIX"
    WINEARCH="$arch" wineboot -i >/dev/null 2>&1
    wineserver -w
  fi

  echo "== $preset: tests" >&2
  ctest --preset "$preset" --verbose --no-tests=error || status=$?
  # Leave no Wine server of this prefix behind.
  wineserver -k 2>/dev/null || true
done
exit "$status"
