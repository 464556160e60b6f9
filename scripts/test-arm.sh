#!/usr/bin/env bash
# Cross-builds the host library, the simulated handheld, the device folders, zn-wlan and the
# whole host test suite for 32-bit ARM (arm-linux-gnueabihf, the handheld's word size and its
# unsigned plain char) and runs the suite under qemu-arm on Debian's armhf run-time, the
# Python tests in an armhf Python. Prints CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
scripts/deps.sh arm

echo "== arm: build" >&2
cmake --preset arm >/dev/null
cmake --build --preset arm -j"$jobs"
echo "== arm: tests" >&2
ctest --preset arm -j"$jobs"
