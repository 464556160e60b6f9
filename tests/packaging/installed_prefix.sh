#!/usr/bin/env bash
# cmake --install into a fresh prefix, then everything a user does from there, outside the
# source and build trees: a CMake project with find_package, a program built with pkg-config,
# the C# sample against the installed assembly, zn-wlan --version, man -l on the page and the
# bash completion.
# Usage: installed_prefix.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
library="$(find "$prefix" -name libZN_WLanAPI.so)"
libdir="${library%/libZN_WLanAPI.so}"
libdir="${libdir#"$prefix"/}"
[ -n "$libdir" ] || fail "no libZN_WLanAPI.so under $prefix"
soname="$(objdump -p "$prefix/$libdir/libZN_WLanAPI.so" | awk '$1 == "SONAME" { print $2 }')"
[ "$soname" = "libZN_WLanAPI.so.${version%%.*}" ] || fail "SONAME is '$soname'"
[ -e "$prefix/$libdir/libZN_WLanAPI.so.$version" ] || fail "no libZN_WLanAPI.so.$version"
# Nothing of the tests, benchmarks or fuzzers.
unexpected="$(cd "$prefix" && find . -type f | grep -Ei 'test|bench|fuzz|gtest' || true)"
[ -z "$unexpected" ] || fail "installed what is not for users: $unexpected"

"$prefix/bin/zn-wlan" --version | grep -qx "zn-wlan $version" || fail "zn-wlan --version: $("$prefix/bin/zn-wlan" --version)"
device="$work/handheld"
"$prefix/bin/zn-wlan" device init "$device" >/dev/null
export LD_LIBRARY_PATH="$prefix/$libdir"

# find_package(ZN_WLanAPI CONFIG)
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/consumer" >/dev/null
ZN_WLAN_DEVICE="$device" "$work/consumer/power" 4242 | grep -qx "power 4242" || fail "find_package consumer"
"$prefix/bin/zn-wlan" --device "$device" power | grep -q 4242 || fail "the consumer's SetPower did not reach the device folder"

# pkg-config
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
[ "$(pkg-config --modversion ZN_WLanAPI)" = "$version" ] || fail "pkg-config --modversion"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$work/power-pc" "$here/consumer/power.c" $(pkg-config --cflags --libs ZN_WLanAPI)
ZN_WLAN_DEVICE="$device" "$work/power-pc" 77 | grep -qx "power 77" || fail "pkg-config consumer"

# The C# sample, compiled against the installed assembly alone.
assembly="$prefix/lib/cli/ZN_WLanAPI/ZN_WLanAPI.Interop.dll"
[ -s "${assembly%.dll}.xml" ] || fail "no XML documentation beside $assembly"
mcs -langversion:ISO-2 -warnaserror+ -r:"$assembly" -out:"$work/ListProfiles.exe" \
  "$prefix/share/doc/zn-wlan/examples/ListProfiles.cs"
cp "$assembly" "$work/"
"$prefix/bin/zn-wlan" --device "$device" add Lab --ssid ZN-Lab >/dev/null
ZN_WLAN_DEVICE="$device" mono "$work/ListProfiles.exe" >"$work/listed"
grep -qx "profile Lab" "$work/listed" && grep -qx "power 77" "$work/listed" || fail "C# sample: $(cat "$work/listed")"

# The manual page: every verb and option that --help shows, and the exit statuses.
page="$prefix/share/man/man1/zn-wlan.1.gz"
man_text="$(MANWIDTH=200 man -l "$page" 2>/dev/null)"
for word in "zn-wlan connect SSID" "zn-wlan device init DIR" "zn-wlan radio ACTION" "--key-file FILE" \
            "--show-secrets" "--no-power-cycle" "EXIT STATUS" "ZN_WLAN_DEVICE" "registry.reg" "zn-wlan $version"; do
  grep -qF -- "$word" <<<"$man_text" || fail "the manual page lacks '$word'"
done
for status in 0 1 2 3 4; do
  grep -qE "^ {7}$status +" <<<"$man_text" || fail "the manual page lacks exit status $status"
done
"$here/completion.sh" "$prefix/share/bash-completion/completions/zn-wlan" "$prefix/bin" "$device"
echo "installed prefix: ok"
