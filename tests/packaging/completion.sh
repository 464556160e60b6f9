#!/usr/bin/env bash
# The bash completion of zn-wlan, sourced in a bash of its own: verbs, sub-verbs, options,
# security kinds, code pages, and the profile names and world SSIDs of the device folder a
# command line names (--device DIR, --device=DIR, or ZN_WLAN_DEVICE).
# Usage: completion.sh COMPLETION_SCRIPT ZN_WLAN_BIN_DIR DEVICE_WITH_A_PROFILE_LAB
set -euo pipefail
script=$1 bindir=$2 device=$3
PATH="$bindir:$PATH" "$bindir/zn-wlan" --device "$device" add "Desk 2" --ssid ZN-Desk >/dev/null
# shellcheck disable=SC2016
PATH="$bindir:$PATH" DEVICE="$device" bash --norc --noprofile -c '
  set -u
  source "$0"
  complete -p zn-wlan >/dev/null
  fails=0
  expect() {  # expect "WANTED REPLIES" WORD...: the replies for the last word
    local wanted=$1; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
    _zn_wlan zn-wlan
    local got="${COMPREPLY[*]}"
    if [ "$got" != "$wanted" ]; then echo "FAIL: ${COMP_WORDS[*]}: got [$got], wanted [$wanted]" >&2; fails=1; fi
  }
  expect "device connect add activate current list show delete status radio power export import backup demo world help" zn-wlan ""
  expect "device delete demo" zn-wlan de
  expect "init" zn-wlan device ""
  expect "on off reconnect" zn-wlan radio ""
  expect "open wep wpa-psk wpa2-psk" zn-wlan connect ZN --security ""
  expect "wpa-psk wpa2-psk" zn-wlan add Desk --security wp
  expect "open wep psk wpa-psk wpa2-psk" zn-wlan world add Lab --security ""
  expect "pull insert" zn-wlan world card ""
  expect "--no-wait --no-power-cycle" zn-wlan connect ZN --no-
  expect "--json" zn-wlan list --js
  expect "--device" zn-wlan status --dev
  expect "Lab" zn-wlan show --device "$DEVICE" L
  expect "Desk\\ 2" zn-wlan --device "$DEVICE" delete D
  ZN_WLAN_DEVICE="$DEVICE" expect "Lab Desk\\ 2" zn-wlan show ""
  expect "" zn-wlan --device "$DEVICE" activate Lab ""
  expect "Lab Desk\\ 2 ThirdPartyConfig" zn-wlan --device "$DEVICE" activate ""
  expect "ThirdPartyConfig" zn-wlan --device "$DEVICE" activate T
  expect "ZN-Office ZN-Guest" zn-wlan --device "$DEVICE" connect ""
  expect "ZN-Guest" zn-wlan --device = "$DEVICE" world out-of-range ZN-G
  expect "ZN-Office" zn-wlan --device=$DEVICE world change ZN-O
  expect "Lab" zn-wlan --device = "$DEVICE" show L
  expect "932 936" zn-wlan device init /tmp/x --code-page 93
  expect "1250 1251 1252 1253 1254 1255 1256 1257 1258" zn-wlan device init /tmp/x --code-page 125
  expect "--quiet" zn-wlan list --qu
  expect "-j" zn-wlan status -j
  expect "list add change remove out-of-range in-range card" zn-wlan help world ""
  expect "world" zn-wlan help wo
  exit $fails
' "$script"
echo "completion: ok"
