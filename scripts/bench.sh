#!/usr/bin/env bash
# Builds the Release tree and measures: every export on 20 profiles with its registry work,
# loading and saving a 20-profile registry.reg, what the shared folder's lock and catching up
# add to one export, and `zn-wlan status` as a whole process on a
# device folder with 20 profiles (the median of RUNS runs).
# Usage: scripts/bench.sh [RUNS]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-30}"
scripts/deps.sh host
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" >/dev/null

build=build/release
zn="$build/tools/zn-wlan/zn-wlan"

echo "== exports on 20 profiles (registry opens, queries, sets per call)"
"$build/bench/exports_bench"
echo
echo "== registry.reg with 20 profiles"
"$build/bench/reg_file_bench"
echo
echo "== one export on a shared device folder with 20 profiles: lock, look, catch up"
"$build/bench/device_folder_bench"
echo

device="$(mktemp -d "${TMPDIR:-/tmp}/zn-wlan-bench-XXXXXX")"
trap 'rm -rf "$device"' EXIT
"$zn" device init "$device/handheld" >/dev/null
for letter in A B C D E F G H I J K L M N O P Q R S T; do
  "$zn" --device "$device/handheld" add "Net$letter" --ssid "Net$letter" --security wpa-psk --key - \
    <<<"benchmark-passphrase" >/dev/null
done
# The first activation, from the ThirdPartyConfig settings, asks for a power cycle (5).
"$zn" --device "$device/handheld" activate NetA >/dev/null 2>&1 || true

echo "== zn-wlan as a whole process, $runs runs each"
python3 - "$runs" "$zn" "$device/handheld" <<'PY'
import os, statistics, subprocess, sys, time

runs, zn, folder = int(sys.argv[1]), sys.argv[2], sys.argv[3]
kept = [os.path.join(folder, name) for name in ("registry.reg", "runtime.json")]

def median_ms(args):
    times = []
    for _ in range(runs):
        start = time.perf_counter_ns()
        done = subprocess.run([zn] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter_ns() - start) / 1e6)
        if done.returncode != 0:
            sys.exit(f"zn-wlan {' '.join(args)} failed with exit status {done.returncode}")
    return statistics.median(times), min(times), max(times)

before = [os.stat(file).st_ino for file in kept]
print(f"{'command':52} {'median':>9} {'min':>9} {'max':>9}")
for label, args in [
    ("zn-wlan --device DIR status (20 profiles)", ["--device", folder, "status"]),
    ("zn-wlan --device DIR list (20 profiles)", ["--device", folder, "list"]),
    ("zn-wlan status (built-in device)", ["status"]),
    ("zn-wlan --help (start-up alone)", ["--help"]),
]:
    med, low, high = median_ms(args)
    print(f"{label:52} {med:7.2f}ms {low:7.2f}ms {high:7.2f}ms")
print("registry.reg and runtime.json", "left in place" if [os.stat(file).st_ino for file in kept] == before else "REWRITTEN",
      "by those runs")
PY
