#!/usr/bin/env bash
# Makes the golden device files with a built zn-wlan, as an administrator would on a fresh
# handheld: five profiles (open, WEP, a pre-shared key as security code 2 twice, once a
# passphrase and once 64 hexadecimal digits, and as code 3), two of them with a static IPv4
# setting, one named in the device's code page beyond ASCII; then a backup, its restore, and
# the static profile made active. Writes registry.reg and Nand/ZN_summit.cfg and
# Nand/ZN_staticIP.cfg into OUT (by default the device/ folder beside this script).
# Usage: tests/golden/make-golden.sh ZN_WLAN_PROGRAM [OUT]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 ZN_WLAN_PROGRAM [OUT]" >&2; exit 2; }
zn_wlan="$1"
out="${2:-$(cd "$(dirname "$0")" && pwd)/device}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
device="$work/handheld"
zn() { "$zn_wlan" --device "$device" "$@"; }
key() { printf '%s\n' "$2" >"$work/$1.key"; echo "$work/$1.key"; }

"$zn_wlan" device init "$device" >/dev/null
zn add Guest --ssid ZN-Guest
zn add Café --ssid "Café Bar" --security wep --key-file "$(key cafe 0123456789abcdefFEDCBA9876)" \
  --ip 10.0.0.50 --mask 255.255.255.0 --gateway 10.0.0.1 --dns 10.0.0.1,10.0.0.2
zn add Desk --ssid ZN-Lab --security wpa-psk --key-file "$(key desk 'desk passphrase 2')" \
  --ip 192.168.5.20 --mask 255.255.240.0 --gateway 192.168.5.1 --dns 192.168.5.2 --wins 192.168.5.3,192.168.5.4
# A one-call connection to the world's WPA2 access point: the first profile the radio takes,
# so the tool switches the radio off and on; its client name is the library's "Client1".
zn connect ZN-Office --security wpa2-psk --key-file "$(key office 'correct horse battery')"
# No access point answers for ZN-Store: the profile stays, the radio does not connect (4).
status=0
zn connect ZN-Store --security wpa-psk --wait 1 \
  --key-file "$(key store 00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF)" || status=$?
[ "$status" -eq 4 ] || { echo "connect ZN-Store: exit $status, not 4" >&2; exit 1; }
zn export
# The restore writes every global setting, the administrator password included, into the
# registry, and makes profile 1 active; Café and its static address are made active after it.
zn import
zn activate Café --no-wait

mkdir -p "$out/Nand"
cp "$device/registry.reg" "$out/registry.reg"
cp "$device/Nand/ZN_summit.cfg" "$device/Nand/ZN_staticIP.cfg" "$out/Nand/"
chmod 0644 "$out/registry.reg" "$out/Nand/ZN_summit.cfg" "$out/Nand/ZN_staticIP.cfg"
echo "golden files written to $out" >&2
