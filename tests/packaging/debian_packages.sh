#!/usr/bin/env bash
# cpack's five Debian packages of the build, into OUT_DIR for the tests that install them: their
# names, control data and contents, the copyright file against LICENSE, the library's symbols
# against its dynamic symbols, one lintian run over all five (errors and warnings fail, but for
# the one tag that does not apply), and whether this Debian's apt can satisfy their Depends.
# Usage: debian_packages.sh BUILD_DIR VERSION OUT_DIR SOURCE_DIR
set -euo pipefail
build=$1 version=$2 out=$3 source_dir=$4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$work/cpack" 2>&1) || { cat "$work/cpack" >&2; fail "cpack"; }
rm -rf "$out/_CPack_Packages"
arch="$(dpkg --print-architecture)"
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
major="${version%%.*}"
major_minor="$(cut -d. -f1,2 <<<"$version")"
cil="libzn-wlanapi-interop${major_minor}-cil"
built="$(cd "$out" && ls ./*.deb | sort | tr '\n' ' ')"
wanted="$(printf './%s\n' "$cil"_"$version"-1_all.deb "libzn-wlanapi-dev_$version-1_$arch.deb" \
  "libzn-wlanapi${major}_$version-1_$arch.deb" "python3-zn-wlanapi_$version-1_all.deb" "zn-wlan_$version-1_$arch.deb" |
  sort | tr '\n' ' ')"
[ "$built" = "$wanted" ] || fail "cpack made $built; wanted $wanted"

# package | files it holds | what its Depends or Recommends name
while IFS='|' read -r package files relations; do
  deb="$(ls "$out/${package}_$version"-1_*.deb)"
  contents="$(dpkg-deb --contents "$deb" | awk '{ print $6 }')"
  for file in $files "./usr/share/doc/$package/copyright" "./usr/share/doc/$package/changelog.Debian.gz"; do
    grep -qxF "$file" <<<"$contents" || fail "$package lacks $file"
  done
  control="$(dpkg-deb --field "$deb" Depends Recommends Maintainer)"
  for relation in $relations; do
    grep -qF -- "${relation//_/ }" <<<"$control" || fail "$package names not '${relation//_/ }': $control"
  done
  grep -qx "Maintainer: ZN_WLanAPI maintainers <[^ ]*@[^ ]*>" <<<"$control" || fail "$package's maintainer: $control"
  cmp -s <(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$package/copyright") "$build/packaging/debian/copyright" ||
    fail "$package's copyright is not the project's"
done <<EOF
libzn-wlanapi$major|./usr/lib/$multiarch/libZN_WLanAPI.so.$version ./usr/lib/$multiarch/libZN_WLanAPI.so.$major|libc6_(>= libstdc++6_(>=
libzn-wlanapi-dev|./usr/include/ZN_WLanAPI.h ./usr/include/ZN_WLanAPI_stdint.h ./usr/lib/$multiarch/libZN_WLanAPI.so ./usr/lib/$multiarch/cmake/ZN_WLanAPI/ZN_WLanAPIConfig.cmake ./usr/lib/$multiarch/pkgconfig/ZN_WLanAPI.pc|libzn-wlanapi${major}_(=_$version-1)
zn-wlan|./usr/bin/zn-wlan ./usr/share/man/man1/zn-wlan.1.gz ./usr/share/bash-completion/completions/zn-wlan ./usr/share/doc/zn-wlan/README.md ./usr/share/doc/zn-wlan/docs/host-library.md|libc6_(>= Recommends:_bash-completion
python3-zn-wlanapi|./usr/lib/python3/dist-packages/zn_wlanapi/__init__.py ./usr/lib/python3/dist-packages/zn_wlanapi-$version.dist-info/METADATA|python3:any libzn-wlanapi${major}_(>=
$cil|./usr/lib/cli/ZN_WLanAPI.Interop-$major_minor/ZN_WLanAPI.Interop.dll ./usr/lib/cli/ZN_WLanAPI.Interop-$major_minor/ZN_WLanAPI.Interop.dll.config ./usr/lib/cli/ZN_WLanAPI.Interop-$major_minor/ZN_WLanAPI.Interop.xml ./usr/share/pkgconfig/ZN_WLanAPI.Interop.pc ./usr/share/cli-common/packages.d/$cil.installcligac|libzn-wlanapi${major}_(>= mono-runtime cli-common
EOF

# The copyright file: DEP-5, the MIT License (Expat in its words), with LICENSE's own terms.
copyright="$build/packaging/debian/copyright"
head -1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" || fail "copyright is not DEP-5"
grep -qx "Copyright: 2026 The ZN_WLanAPI authors" "$copyright" || fail "copyright names no holder"
[ "$(grep -c '^License: Expat$' "$copyright")" = 2 ] || fail "copyright's licence is not Expat (MIT)"
terms="$(awk 'licence { print } /^License: Expat$/ && previous == "" { licence = 1 } { previous = $0 }' "$copyright" |
  sed 's/^ //; s/^\.$//')"
[ "$terms" = "$(tail -n +5 "$source_dir/LICENSE")" ] || fail "copyright's terms are not LICENSE's"

# The library: no maintainer scripts (ldconfig runs by the trigger), its shlibs, and a symbols
# file that lists exactly the library's dynamic symbols.
library_deb="$(ls "$out/libzn-wlanapi${major}_$version"-1_*.deb)"
dpkg-deb --control "$library_deb" "$work/control"
[ "$(ls "$work/control" | tr '\n' ' ')" = "control md5sums shlibs symbols triggers " ] ||
  fail "the library package's control files: $(ls "$work/control")"
grep -qx "activate-noawait ldconfig" "$work/control/triggers" || fail "no ldconfig trigger"
grep -qx "libZN_WLanAPI $major libzn-wlanapi$major (>= [0-9.]*)" "$work/control/shlibs" || fail "shlibs: $(cat "$work/control/shlibs")"
head -1 "$work/control/symbols" | grep -qx "libZN_WLanAPI.so.$major libzn-wlanapi$major #MINVER#" || fail "symbols' first line"
dpkg-deb -x "$library_deb" "$work/library"
exported="$(nm -D --defined-only "$work/library/usr/lib/$multiarch/libZN_WLanAPI.so.$version" | awk '{ print $3 }' | sort)"
listed="$(sed -n 's/^ \([A-Za-z_]*\)@Base .*/\1/p' "$work/control/symbols" | sort)"
[ "$(wc -l <<<"$exported")" -eq 16 ] && [ "$exported" = "$listed" ] || fail "symbols lists $listed; the library exports $exported"

if command -v lintian >/dev/null; then
  # initial-upload-closes-no-bugs: a first upload to Debian closes its ITP bug; these packages
  # are not uploaded to Debian. lintian leaves files of its own in TMPDIR: here, in $work.
  TMPDIR="$work" lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$out"/*.deb >"$work/lintian" 2>&1 ||
    { cat "$work/lintian" >&2; fail "lintian"; }
fi
apt-get install --simulate "$out"/*.deb >"$work/apt" 2>&1 || { cat "$work/apt" >&2; fail "apt cannot install them here"; }
echo "debian packages: ok"
