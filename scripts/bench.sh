#!/usr/bin/env bash
# Builds the Release tree and measures: every export on 20 profiles with its registry work,
# loading and saving a 20-profile registry.reg, what the shared folder's lock and catching up
# add to one export, the code page tables' first use; then, on a device folder with 20
# profiles, each zn-wlan verb that only reads as a whole process against `zn-wlan --help`
# (RUNS pairs of runs taken in turn, the median of the pairs' ratios) and a program's first
# export (RUNS programs).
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
echo "== the code page tables' first use"
"$build/bench/code_page_bench"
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
"$zn" --device "$device/handheld" export >/dev/null  # the backup files that backup show reads
library="$(find "$build" -name libZN_WLanAPI.so -print -quit)"

echo "== zn-wlan as a whole process against zn-wlan --help, $runs pairs of runs each"
python3 - "$runs" "$zn" "$device/handheld" "$library" <<'PY'
import os, statistics, subprocess, sys, time

runs, zn, folder, library = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
kept = [os.path.join(folder, name) for name in ("registry.reg", "runtime.json")]

def run_ms(command, env=None):
    start = time.perf_counter_ns()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with exit status {done.returncode}")
    return elapsed

# The verb and --help in turn, so that a change of the machine's speed meets both alike.
def paired(args):
    verb, help_, ratios = [], [], []
    for _ in range(runs):
        verb.append(run_ms([zn] + args))
        help_.append(run_ms([zn, "--help"]))
        ratios.append(verb[-1] / help_[-1])
    return statistics.median(verb), statistics.median(help_), statistics.median(ratios), min(ratios), max(ratios)

before = [os.stat(file).st_ino for file in kept]
print(f"{'command (a folder of 20 profiles)':40} {'median':>9} {'--help':>9} {'ratio':>6} {'min':>6} {'max':>6}")
verbs = [["status"], ["list"], ["show", "NetB"], ["current"], ["power"], ["backup", "show"], ["world", "list"]]
for label, args in [("zn-wlan --device DIR " + " ".join(verb), ["--device", folder] + verb) for verb in verbs] + [
        ("zn-wlan status (built-in device)", ["status"])]:
    verb, help_, ratio, low, high = paired(args)
    print(f"{label:40} {verb:7.2f}ms {help_:7.2f}ms {ratio:6.2f} {low:6.2f} {high:6.2f}")
print("registry.reg and runtime.json", "left in place" if [os.stat(file).st_ino for file in kept] == before else "REWRITTEN",
      "by those runs")

# A program that loads libZN_WLanAPI.so on the folder and times its first export alone.
FIRST_EXPORT = """
import ctypes, sys, time
library = ctypes.CDLL(sys.argv[1])
export = getattr(library, sys.argv[2])
arguments = [ctypes.byref(ctypes.c_uint32())] if sys.argv[2] == "ZNAPIWLAN_GetPower" else []
start = time.perf_counter_ns()
result = export(*arguments)
print((time.perf_counter_ns() - start) / 1e3, result)
"""
env = dict(os.environ, ZN_WLAN_DEVICE=folder)
print()
print(f"{'first export of a program on the folder':40} {'median':>9} {'min':>9} {'max':>9}")
for export in ("ZNAPIWLAN_Init", "ZNAPIWLAN_GetPower"):
    times = []
    for _ in range(runs):
        out = subprocess.run([sys.executable, "-c", FIRST_EXPORT, library, export], env=env,
                             capture_output=True, text=True)
        fields = out.stdout.split()
        if out.returncode != 0 or len(fields) != 2 or fields[1] != "1":
            sys.exit(f"{export} as a program's first export failed: {out.stdout}{out.stderr}")
        times.append(float(fields[0]))
    print(f"{export:40} {statistics.median(times):7.0f}us {min(times):7.0f}us {max(times):7.0f}us")
PY
