#!/usr/bin/env bash
# cpack's Debian package: its control data and contents, lintian (errors fail), whether this
# Debian's apt can satisfy its Depends, then installed into and removed from a throwaway root
# with dpkg --root (as root; otherwise only unpacked), zn-wlan --version and man -l run on
# the installed files.
# Usage: debian_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack" 2>&1) || { cat "$work/cpack" >&2; fail "cpack"; }
deb="$(ls "$work"/out/zn-wlan_"$version"-1_*.deb)"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libc6 libstdc++6; do
  grep -q "$library (>= " <<<"$depends" || fail "Depends lacks $library: $depends"
done
contents="$(dpkg-deb --contents "$deb" | awk '{ print $6 }')"
for file in ./usr/bin/zn-wlan ./usr/include/ZN_WLanAPI.h ./usr/include/ZN_WLanAPI_stdint.h "./usr/lib/libZN_WLanAPI.so.$version" \
            ./usr/lib/cmake/ZN_WLanAPI/ZN_WLanAPIConfig.cmake ./usr/lib/pkgconfig/ZN_WLanAPI.pc \
            ./usr/share/man/man1/zn-wlan.1.gz ./usr/share/bash-completion/completions/zn-wlan \
            ./usr/share/doc/zn-wlan/copyright ./usr/share/doc/zn-wlan/changelog.Debian.gz; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian" >&2; fail "lintian"; }
fi
apt-get install --simulate "$deb" >"$work/apt" 2>&1 || { cat "$work/apt" >&2; fail "apt cannot install it here"; }

root="$work/root"
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  # The root has no libc: its dependencies are this machine's, which apt checked above.
  dpkg --root="$root" --force-depends --force-script-chrootless --no-triggers -i "$deb" >/dev/null 2>&1 ||
    fail "dpkg --root -i"
else
  # dpkg installs files owned by root only as root: unpack what it would install instead.
  dpkg-deb -x "$deb" "$root"
fi
[ "$("$root/usr/bin/zn-wlan" --version)" = "zn-wlan $version" ] || fail "installed zn-wlan --version"
MANWIDTH=100 man -l "$root/usr/share/man/man1/zn-wlan.1.gz" 2>/dev/null | grep -q "EXIT STATUS" || fail "man -l"
if [ "$(id -u)" -eq 0 ]; then
  dpkg --root="$root" --force-script-chrootless --no-triggers --purge zn-wlan >/dev/null 2>&1 || fail "dpkg --purge"
  left="$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)"
  [ -z "$left" ] || fail "removal left: $left"
fi
echo "debian package: ok"
