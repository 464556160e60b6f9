#!/usr/bin/env bash
# Builds everything and runs every test: the host build, the sanitizer build, the Windows
# build under Wine, and the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
scripts/deps.sh host

for preset in default asan; do
  echo "== $preset: build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset: tests" >&2
  ctest --preset "$preset" -j"$jobs"
done

scripts/test-win32.sh

# The readers of what comes from outside (registry.reg, device.json, the backup files),
# fuzzed for a bounded time.
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" scripts/fuzz.sh
