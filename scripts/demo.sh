#!/usr/bin/env bash
# Builds zn-wlan if needed and runs its demo on a fresh simulated handheld, then says what to
# try next. JOBS sets the build's parallelism (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "demo: building zn-wlan in build/default if needed (the first build takes a minute or two)" >&2
scripts/deps.sh host
cmake --preset default >/dev/null
cmake --build --preset default -j"${JOBS:-$(nproc)}" --target zn-wlan >/dev/null
echo "demo: built; the tour starts" >&2
status=0
build/default/tools/zn-wlan/zn-wlan demo "$@" || status=$?
# On standard error, so that the demo's --json stays one object on standard output.
cat >&2 <<'NEXT'

demo: the tour's handheld is gone; to keep one of your own, try:
  zn=build/default/tools/zn-wlan/zn-wlan
  $zn device init /tmp/handheld && export ZN_WLAN_DEVICE=/tmp/handheld
  $zn connect ZN-Office --security wpa2-psk --key -    # the key: correct horse battery
  $zn status ; $zn world out-of-range ZN-Office ; $zn status
  $zn help            # every verb; zn-wlan help VERB for one
NEXT
exit "$status"
