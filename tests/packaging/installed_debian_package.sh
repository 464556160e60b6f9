#!/usr/bin/env bash
# One Debian package installed with dpkg (with the project's packages it depends on), used as
# its users use it, with no variable set, by a program of its language, then purged with them.
# Run by throwaway_root.sh, which checks that the purge left nothing behind.
# Usage: installed_debian_package.sh PACKAGE DEBS_DIR SOURCE_DIR VERSION
#   PACKAGE: library, development, tool, python or cil
set -euo pipefail
package=$1 debs=$2 source_dir=$3 version=$4
here="$source_dir/tests/packaging"
work="$(mktemp -d)"
fail() { echo "FAIL: $*" >&2; exit 1; }
major="${version%%.*}"
major_minor="$(cut -d. -f1,2 <<<"$version")"
library=libzn-wlanapi$major
cil=libzn-wlanapi-interop$major_minor-cil
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
deb() { ls "$debs/$1_$version"-1_*.deb; }
install() {
  local files=() name
  for name in "$@"; do files+=("$(deb "$name")"); done
  dpkg -i "${files[@]}" >"$work/dpkg" 2>&1 || { cat "$work/dpkg" >&2; fail "dpkg -i $*"; }
}
purge() { dpkg --purge "$@" >"$work/dpkg" 2>&1 || { cat "$work/dpkg" >&2; fail "dpkg --purge $*"; }; }

case "$package" in
  library)
    # A C program linked with the runtime package's library file alone (the header from the
    # source tree): the loader finds libZN_WLanAPI.so.1 by itself.
    install "$library"
    # In a file: grep -q would stop reading early, and ldconfig's long list meet a closed pipe.
    ldconfig -p >"$work/cache"
    grep -q "libZN_WLanAPI.so.$major " "$work/cache" || fail "ldconfig's cache lacks libZN_WLanAPI.so.$major"
    cc -std=c11 -Wall -Werror -I"$source_dir/ZN_WLanAPI/include" -o "$work/power" "$here/consumer/power.c" \
      "/usr/lib/$multiarch/libZN_WLanAPI.so.$major"
    [ "$("$work/power" 42)" = "power 42" ] || fail "power.c on the runtime package"
    purge "$library"
    ;;
  development)
    # C programs built as developers build them: pkg-config, and a CMake project with
    # find_package, both against /usr alone.
    install "$library" libzn-wlanapi-dev
    # shellcheck disable=SC2046
    cc -std=c11 -Wall -Werror -o "$work/power-pc" "$here/consumer/power.c" $(pkg-config --cflags --libs ZN_WLanAPI)
    [ "$("$work/power-pc" 7)" = "power 7" ] || fail "pkg-config consumer"
    cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_BUILD_TYPE=Release >"$work/cmake" 2>&1 ||
      { cat "$work/cmake" >&2; fail "find_package(ZN_WLanAPI CONFIG) against /usr"; }
    cmake --build "$work/consumer" >"$work/cmake" 2>&1 || { cat "$work/cmake" >&2; fail "the find_package consumer's build"; }
    [ "$("$work/consumer/power" 8)" = "power 8" ] || fail "find_package consumer"
    purge libzn-wlanapi-dev "$library"
    ;;
  tool)
    # zn-wlan with its licence, a device folder, the manual page through man, the completion,
    # and the documentation whole.
    install zn-wlan
    zn-wlan --version >"$work/version"
    [ "$(head -1 "$work/version")" = "zn-wlan $version" ] && grep -q "MIT License" "$work/version" ||
      fail "zn-wlan --version: $(cat "$work/version")"
    zn-wlan device init "$work/handheld" >/dev/null
    zn-wlan --device "$work/handheld" add Lab --ssid ZN-Lab >/dev/null
    zn-wlan --device "$work/handheld" list | grep -q Lab || fail "zn-wlan list"
    MANWIDTH=100 man zn-wlan >"$work/page" 2>/dev/null
    grep -q "EXIT STATUS" "$work/page" || fail "man zn-wlan"
    bash "$here/completion.sh" /usr/share/bash-completion/completions/zn-wlan /usr/bin "$work/handheld" >/dev/null
    bash "$here/doc_links.sh" /usr/share/doc/zn-wlan
    purge zn-wlan
    ;;
  python)
    # Debian's Python imports the package from dist-packages and finds the runtime package's
    # library by its SONAME.
    install "$library" python3-zn-wlanapi
    cd "$work"
    /usr/bin/python3 - "$version" <<'PY'
import importlib.metadata, sys
import zn_wlanapi
version = sys.argv[1]
assert zn_wlanapi.__file__.startswith("/usr/lib/python3/dist-packages/"), zn_wlanapi.__file__
assert importlib.metadata.version("zn-wlanapi") == version == zn_wlanapi.__version__
assert importlib.metadata.metadata("zn-wlanapi")["License"] == "MIT"
wlan = zn_wlanapi.Library()
assert wlan.path == "libZN_WLanAPI.so." + version.split(".")[0], wlan.path
assert wlan.init() and wlan.set_power(31) and wlan.get_power() == (True, 31)
PY
    purge python3-zn-wlanapi "$library"
    ;;
  cil)
    # A C# program compiled against the package's pkg-config file and run by mono alone: the
    # assembly comes from the GAC, under the strong name the package's clilibs file states,
    # and its .dll.config finds the runtime package's library. Then the documentation's
    # sample, as the documentation builds and runs it.
    install "$library" "$cil"
    mcs -pkg:ZN_WLanAPI.Interop -out:"$work/Power.exe" "$here/consumer/Power.cs"
    mono "$work/Power.exe" 9 >"$work/ran" || fail "mono Power.exe: $(cat "$work/ran")"
    dpkg-deb --control "$(deb "$cil")" "$work/control"
    read -r assembly strong_name _ <"$work/control/clilibs"
    token="${strong_name#*__}"
    grep -qx "assembly $assembly, Version=$major_minor.0.0, Culture=neutral, PublicKeyToken=$token" "$work/ran" &&
      grep -qx "from /usr/lib/mono/gac/$assembly/${strong_name}/$assembly.dll" "$work/ran" &&
      grep -qx "copyright Copyright (c) 2026 The ZN_WLanAPI authors. Released under the MIT License." "$work/ran" &&
      grep -qx "power 9" "$work/ran" || fail "Power.exe against the GAC: $(cat "$work/ran")"
    cp "$source_dir/bindings/dotnet/sample/ListProfiles.cs" "$work/"
    (cd "$work" && mcs -pkg:ZN_WLanAPI.Interop ListProfiles.cs && mono ListProfiles.exe) >"$work/listed" ||
      fail "the sample: $(cat "$work/listed")"
    grep -qx "power [0-9]*" "$work/listed" || fail "the sample printed: $(cat "$work/listed")"
    purge "$cil" "$library"
    ;;
  *) fail "no such package kind: $package" ;;
esac
rm -rf "$work"
echo "$package package installed, used and purged: ok"
