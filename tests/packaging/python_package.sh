#!/usr/bin/env bash
# The build's wheel of zn_wlanapi installed by pip into a plain venv of Debian's Python,
# offline, then a script run from outside the source and build trees that finds the library
# as locate.py says: through ZN_WLANAPI_LIBRARY, on the loader's search path, beside the
# pkg-config file of a prefix that `cmake --install` filled, and that names what it tried when
# it finds none.
# Usage: python_package.sh BUILD_DIR WHEEL LIBRARY VERSION SOURCE_DIR
set -euo pipefail
build=$1 wheel=$2 library=$3 version=$4 source_dir=$5
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"

/usr/bin/python3 -m venv "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index "$wheel" >"$work/pip.log" 2>&1 || { cat "$work/pip.log" >&2; fail "pip install"; }
prefix="$work/prefix"
for component in library development; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done

cd "$work"
cat >"$work/check.py" <<'PY'
import importlib.metadata, os, sys
import zn_wlanapi
version, licence, mode, wanted = sys.argv[1:5]
assert zn_wlanapi.__file__.startswith(sys.prefix), zn_wlanapi.__file__
assert importlib.metadata.version("zn-wlanapi") == version == zn_wlanapi.__version__
metadata = importlib.metadata.metadata("zn-wlanapi")
assert metadata["License"] == "MIT" and "License :: OSI Approved :: MIT License" in metadata.get_all("Classifier")
with open(licence, encoding="utf-8") as f:
    assert importlib.metadata.distribution("zn-wlanapi").read_text("LICENSE") == f.read()
assert os.path.exists(os.path.join(os.path.dirname(zn_wlanapi.__file__), "py.typed"))
if mode == "finds":
    wlan = zn_wlanapi.Library()
    assert wlan.path == wanted, wlan.path
    assert wlan.init() and wlan.set_power(31) and wlan.get_power() == (True, 31)
else:
    try:
        zn_wlanapi.Library()
    except zn_wlanapi.LibraryNotFound as error:
        print(error)
    else:
        raise SystemExit("a library was found")
PY
check() { "$work/venv/bin/python" check.py "$version" "$source_dir/LICENSE" "$@"; }
ZN_WLANAPI_LIBRARY="$library" check finds "$library" || fail "through ZN_WLANAPI_LIBRARY"
LD_LIBRARY_PATH="$(dirname "$library")" check finds "libZN_WLanAPI.so.${version%%.*}" || fail "on the loader's search path"
PKG_CONFIG_PATH="$prefix/lib/$multiarch/pkgconfig" check finds "$prefix/lib/$multiarch/libZN_WLanAPI.so.${version%%.*}" ||
  fail "beside the prefix's ZN_WLanAPI.pc"

message="$(ZN_WLANAPI_LIBRARY="$work/missing.so" check refuses -)"
grep -qF "$work/missing.so (named by ZN_WLANAPI_LIBRARY)" <<<"$message" || fail "the refusal names no path: $message"
grep -qF "ZN_WLANAPI_LIBRARY to the library's path" <<<"$message" || fail "the refusal says not what to do: $message"
# Nothing to find (unless this machine has the library installed, which the loader would find):
# the refusal names the places tried, and none under the venv or of a source tree.
mkdir "$work/no-pc"
if ! "$work/venv/bin/python" -c "import ctypes; ctypes.CDLL('libZN_WLanAPI.so.${version%%.*}')" 2>/dev/null; then
  message="$(PKG_CONFIG_LIBDIR="$work/no-pc" check refuses -)"
  grep -qF "libZN_WLanAPI.so.${version%%.*} (the installed library, by the loader" <<<"$message" &&
    grep -qF "pkg-config ZN_WLanAPI: no ZN_WLanAPI.pc in $work/no-pc" <<<"$message" ||
    fail "the refusal names not the places tried: $message"
  [ "$(grep -c '^  ' <<<"$message")" -eq 2 ] || fail "the refusal names places not tried: $message"
fi
echo "python package: ok"
