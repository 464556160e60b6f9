#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build/fuzz and
# runs each for a bounded time; any crash or broken check fails. FUZZ_SECONDS sets the time
# per target (30 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh host
seconds="${FUZZ_SECONDS:-30}"
targets=(reg_file_fuzz device_json_fuzz runtime_json_fuzz import_config_fuzz)

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZNWLAN_FUZZ=ON -DZNWLAN_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  echo "== fuzz: $target for ${seconds}s" >&2
  # New inputs go to a working corpus in the build folder; the seeds in fuzz/corpus stay as they are.
  work="build/fuzz/corpus/$target"
  mkdir -p "$work"
  # libFuzzer's running commentary goes to a log; a failure shows its end.
  log="build/fuzz/$target.log"
  if ! "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build/fuzz/$target-" "$work" "fuzz/corpus/$target" 2>"$log"; then
    tail -n 60 "$log" >&2
    echo "fuzz: $target failed" >&2
    exit 1
  fi
  echo "fuzz: $target passed ($(grep -m1 -oE 'Done [0-9]+ runs in [0-9]+ second' "$log")s)"
done
