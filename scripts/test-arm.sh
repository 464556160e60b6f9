#!/usr/bin/env bash
# Cross-builds the host library, the simulated handheld, the device folders, zn-wlan and the
# whole host test suite for the handheld's processor class (arm-linux-gnueabi: ARMv5TE, soft
# floating point, 32-bit words, an unsigned plain char) and runs the suite under qemu-arm as an
# XScale PXA270 on Debian's armel run-time, the Python tests in an armel Python and the C#
# tests in armel's Mono. Prints CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
scripts/deps.sh arm

echo "== arm: build" >&2
cmake --preset arm >/dev/null
cmake --build --preset arm -j"$jobs"
echo "== arm: tests" >&2
ctest --preset arm -j"$jobs"
