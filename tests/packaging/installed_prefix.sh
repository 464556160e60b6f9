#!/usr/bin/env bash
# cmake --install into a fresh prefix that the loader does not search, then everything a user
# does from there, outside the source and build trees, with the commands docs/host-library.md
# gives: a CMake project with find_package (its RUNPATH finds the library), a program built
# with pkg-config and the -rpath the page adds, the C# sample compiled with mcs -pkg and run
# with MONO_PATH and LD_LIBRARY_PATH, zn-wlan --version, man -l on the page, the bash
# completion, and the documentation whole.
# Usage: installed_prefix.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
major_minor="$(cut -d. -f1,2 <<<"$version")"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir="$prefix/lib/$multiarch"
soname="$(objdump -p "$libdir/libZN_WLanAPI.so" | awk '$1 == "SONAME" { print $2 }')"
[ "$soname" = "libZN_WLanAPI.so.${version%%.*}" ] || fail "SONAME is '$soname'"
[ -e "$libdir/libZN_WLanAPI.so.$version" ] || fail "no libZN_WLanAPI.so.$version in $libdir"
# Nothing of the tests, benchmarks or fuzzers, nor what only the Debian packages hold.
unexpected="$(cd "$prefix" && { find . -type f ! -path './share/doc/*' | grep -Ei 'test|bench|fuzz|gtest'
  find . | grep -E 'copyright|changelog|cli-common|dist-packages'; } || true)"
[ -z "$unexpected" ] || fail "installed what is not for users of a prefix: $unexpected"
cmp -s "$prefix/share/doc/zn-wlan/LICENSE" "$here/../../LICENSE" || fail "no LICENSE beside the documentation"

"$prefix/bin/zn-wlan" --version >"$work/version"
[ "$(head -1 "$work/version")" = "zn-wlan $version" ] && grep -qx "Copyright (c) 2026 The ZN_WLanAPI authors" "$work/version" ||
  fail "zn-wlan --version: $(cat "$work/version")"
device="$work/handheld"
"$prefix/bin/zn-wlan" device init "$device" >/dev/null
export ZN_WLAN_DEVICE="$device"

# find_package(ZN_WLanAPI CONFIG): CMake links with the library's path and a RUNPATH to it.
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/power" 4242 | grep -qx "power 4242" || fail "find_package consumer"
"$prefix/bin/zn-wlan" --device "$device" power | grep -q 4242 || fail "the consumer's SetPower did not reach the device folder"

# pkg-config, as the page says for a prefix the loader does not search.
export PKG_CONFIG_PATH="$prefix/lib/$multiarch/pkgconfig:$prefix/share/pkgconfig"
[ "$(pkg-config --modversion ZN_WLanAPI)" = "$version" ] || fail "pkg-config --modversion"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror "$here/consumer/power.c" $(pkg-config --cflags --libs ZN_WLanAPI) \
  -Wl,-rpath,$(pkg-config --variable=libdir ZN_WLanAPI) -o "$work/power-pc"
"$work/power-pc" 77 | grep -qx "power 77" || fail "pkg-config consumer"

# The C# sample against the installed assembly alone, as the page compiles and runs it.
assembly_dir="$prefix/lib/cli/ZN_WLanAPI.Interop-$major_minor"
[ -s "$assembly_dir/ZN_WLanAPI.Interop.xml" ] || fail "no XML documentation beside the assembly"
cp "$prefix/share/doc/zn-wlan/docs/examples/ListProfiles.cs" "$work/"
"$prefix/bin/zn-wlan" --device "$device" add Lab --ssid ZN-Lab >/dev/null
(cd "$work" && mcs -pkg:ZN_WLanAPI.Interop ListProfiles.cs &&
  MONO_PATH="$assembly_dir" LD_LIBRARY_PATH="$prefix/lib/$multiarch" mono ListProfiles.exe) >"$work/listed"
grep -qx "profile Lab" "$work/listed" && grep -qx "power 77" "$work/listed" || fail "C# sample: $(cat "$work/listed")"

# The manual page: every verb and option that --help shows, and the exit statuses.
page="$prefix/share/man/man1/zn-wlan.1.gz"
man_text="$(MANWIDTH=200 man -l "$page" 2>/dev/null)"
for word in "zn-wlan connect SSID" "zn-wlan device init DIR" "zn-wlan radio on" "--key-file FILE" \
            "--show-secrets" "--no-power-cycle" "EXIT STATUS" "ZN_WLAN_DEVICE" "registry.reg" "zn-wlan $version"; do
  grep -qF -- "$word" <<<"$man_text" || fail "the manual page lacks '$word'"
done
for status in 0 1 2 3 4; do
  grep -qE "^ {7}$status +" <<<"$man_text" || fail "the manual page lacks exit status $status"
done
"$here/completion.sh" "$prefix/share/bash-completion/completions/zn-wlan" "$prefix/bin" "$device"
"$here/pages_cover_table.sh" "$prefix/bin/zn-wlan" "$page" "$prefix/share/bash-completion/completions/zn-wlan"
"$here/doc_links.sh" "$prefix/share/doc/zn-wlan"
echo "installed prefix: ok"
