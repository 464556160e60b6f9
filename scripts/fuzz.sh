#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build/fuzz and
# runs each for a bounded time; any crash or broken check fails. FUZZ_SECONDS sets the time
# per target (30 by default); JOBS targets run at once (all cores by default), each on one
# core, so the time each gets is the same however many run beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh host
seconds="${FUZZ_SECONDS:-30}"
jobs="${JOBS:-$(nproc)}"
targets=(reg_file_fuzz device_json_fuzz runtime_json_fuzz import_config_fuzz)

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZNWLAN_FUZZ=ON -DZNWLAN_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target "${targets[@]}"

# One target: new inputs go to a working corpus in the build folder (the seeds in fuzz/corpus
# stay as they are); libFuzzer's running commentary goes to a log.
fuzz() {
  local target=$1 work="build/fuzz/corpus/$1"
  mkdir -p "$work"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/$target-" "$work" "fuzz/corpus/$target" 2>"build/fuzz/$target.log"
}

# Each target's result in the order of the list, whichever ends first; a failure shows its log's end.
declare -A running=()
failed=0
report() {
  local target=$1 log="build/fuzz/$1.log"
  if wait "${running[$target]}"; then
    echo "fuzz: $target passed ($(grep -m1 -oE 'Done [0-9]+ runs in [0-9]+ second' "$log")s)"
  else
    tail -n 60 "$log" >&2
    echo "fuzz: $target failed" >&2
    failed=1
  fi
}
started=()
for target in "${targets[@]}"; do
  if [ ${#started[@]} -ge "$jobs" ]; then
    report "${started[0]}"
    started=("${started[@]:1}")
  fi
  echo "== fuzz: $target for ${seconds}s" >&2
  fuzz "$target" &
  running[$target]=$!
  started+=("$target")
done
for target in "${started[@]}"; do report "$target"; done
exit "$failed"
