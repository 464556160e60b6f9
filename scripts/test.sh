#!/usr/bin/env bash
# Builds everything and runs every test: the host build with g++ and with clang, the same under
# AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer, the Windows builds
# under Wine (64-bit, 32-bit with the device's calling convention, and the Windows CE flavour
# over a coredll.dll made for the tests), the host suite cross-built for 32-bit ARM under qemu,
# and the fuzz targets for a bounded time. Ends with one summary line. JOBS sets the builds'
# parallelism (all cores by default). The time each part took goes to standard error at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS="${JOBS:-$(nproc)}"
jobs="$JOBS"
scripts/deps.sh host
results="$(mktemp)"
trap 'rm -f "$results"' EXIT
took=()
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  took+=("$name $((SECONDS - start)) s")
}

host_preset() {
  echo "== $1: build" >&2
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
  echo "== $1: tests" >&2
  ctest --preset "$1" -j"$jobs" | tee -a "$results"
}
for preset in default clang asan tsan; do
  timed "$preset" host_preset "$preset"
done

timed windows eval 'scripts/test-win32.sh | tee -a "$results"'
timed arm eval 'scripts/test-arm.sh | tee -a "$results"'

# The readers of what comes from outside (registry.reg, device.json, runtime.json, the backup files),
# fuzzed for a bounded time.
timed fuzz eval 'FUZZ_SECONDS="${FUZZ_SECONDS:-60}" scripts/fuzz.sh | tee -a "$results"'

passed=$(grep -oE 'tests passed, 0 tests failed out of [0-9]+|^fuzz: [a-z_]+ passed' "$results" |
  awk '/out of/ { n += $NF } /^fuzz/ { n += 1 } END { print n + 0 }')
printf 'took: %s\n' "${took[@]}" >&2
echo "all: $passed passed, 0 failed"
