#!/usr/bin/env bash
# Builds the host tools if needed and runs the zn-wlan demo on a fresh simulated handheld.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh host
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target zn-wlan >/dev/null
exec build/default/tools/zn-wlan/zn-wlan demo "$@"
