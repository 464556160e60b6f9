#!/usr/bin/env bash
# Builds zn-wlan if needed and runs its demo on a fresh simulated handheld.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "demo: building zn-wlan in build/default if needed (the first build takes a minute or two)" >&2
scripts/deps.sh host
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target zn-wlan >/dev/null
echo "demo: built; the tour starts" >&2
exec build/default/tools/zn-wlan/zn-wlan demo "$@"
