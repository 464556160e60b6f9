#!/usr/bin/env bash
# `cmake --install` to its default prefix /usr/local and what the README says of it, with no
# variable set: before ldconfig a program linked with the library does not start, and Python
# finds the library beside its pkg-config file; after ldconfig C programs built with pkg-config
# and with find_package run, Python finds it by its SONAME, and the C# sample runs with the one
# MONO_PATH the page gives. Run by throwaway_root.sh (--keep: cmake has no uninstall).
# Usage: usr_local_install.sh BUILD_DIR SOURCE_DIR VERSION WHEEL
set -euo pipefail
build=$1 source_dir=$2 version=$3 wheel=$4
here="$source_dir/tests/packaging"
work="$(mktemp -d)"
fail() { echo "FAIL: $*" >&2; exit 1; }
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
major="${version%%.*}"
major_minor="$(cut -d. -f1,2 <<<"$version")"

cmake --install "$build" >/dev/null
[ -e "/usr/local/lib/$multiarch/libZN_WLanAPI.so.$version" ] || fail "the library is not in /usr/local/lib/$multiarch"
[ "$(/usr/local/bin/zn-wlan --version | head -1)" = "zn-wlan $version" ] || fail "zn-wlan in /usr/local/bin"
MANWIDTH=100 man zn-wlan >"$work/page" 2>/dev/null
grep -q "EXIT STATUS" "$work/page" || fail "man zn-wlan finds no page in /usr/local"

/usr/bin/python3 -m venv "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index "$wheel" >"$work/pip" 2>&1 || { cat "$work/pip" >&2; fail "pip install"; }
found() { (cd "$work" && "$work/venv/bin/python" -c "import zn_wlanapi; print(zn_wlanapi.Library().path)"); }

# shellcheck disable=SC2046
cc -std=c11 -Wall -Werror "$here/consumer/power.c" $(pkg-config --cflags --libs ZN_WLanAPI) -o "$work/power"
if "$work/power" 1 >/dev/null 2>&1; then fail "a program found the library before ldconfig ran"; fi
[ "$(found)" = "/usr/local/lib/$multiarch/libZN_WLanAPI.so.$major" ] || fail "Python before ldconfig: $(found)"

ldconfig
[ "$("$work/power" 5)" = "power 5" ] || fail "the pkg-config consumer after ldconfig"
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/consumer" >/dev/null
[ "$("$work/consumer/power" 6)" = "power 6" ] || fail "the find_package consumer"
[ "$(found)" = "libZN_WLanAPI.so.$major" ] || fail "Python after ldconfig: $(found)"
cp /usr/local/share/doc/zn-wlan/docs/examples/ListProfiles.cs "$work/"
(cd "$work" && mcs -pkg:ZN_WLanAPI.Interop ListProfiles.cs &&
  MONO_PATH=/usr/local/lib/cli/ZN_WLanAPI.Interop-$major_minor mono ListProfiles.exe) >"$work/listed" ||
  fail "the C# sample: $(cat "$work/listed")"
grep -qx "power [0-9]*" "$work/listed" || fail "the C# sample printed: $(cat "$work/listed")"
rm -rf "$work"
echo "/usr/local: ok"
