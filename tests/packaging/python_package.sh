#!/usr/bin/env bash
# pip install of bindings/python into a fresh venv of Debian's own Python (no registry:
# --no-build-isolation, over Debian's setuptools and wheel, which the venv sees), then a
# script run from outside the tree that finds the library through ZN_WLANAPI_LIBRARY, then
# on the loader's search path (each on its built-in handheld), and says what it tried when
# it finds none.
# Usage: python_package.sh SOURCE_DIR LIBRARY VERSION
set -euo pipefail
source_dir=$1 library=$2 version=$3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy, so that the build leaves nothing (build/, *.egg-info) in the source tree.
cp -r "$source_dir/bindings/python" "$work/source"
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index --no-build-isolation "$work/source" >"$work/pip.log" 2>&1 ||
  { cat "$work/pip.log" >&2; fail "pip install"; }
rm -rf "$work/source"

cd "$work"
cat >"$work/check.py" <<'PY'
import importlib.metadata, os, sys
import zn_wlanapi
version, mode = sys.argv[1], sys.argv[2]
assert zn_wlanapi.__file__.startswith(sys.prefix), zn_wlanapi.__file__
assert importlib.metadata.version("zn-wlanapi") == version == zn_wlanapi.__version__
assert os.path.exists(os.path.join(os.path.dirname(zn_wlanapi.__file__), "py.typed"))
if mode in ("named", "installed"):
    wlan = zn_wlanapi.Library()
    wanted = os.environ["ZN_WLANAPI_LIBRARY"] if mode == "named" else "libZN_WLanAPI.so." + version.split(".")[0]
    assert wlan.path == wanted, wlan.path
    assert wlan.init() and wlan.set_power(31) and wlan.get_power() == (True, 31)
    print("loaded", wlan.path)
else:
    try:
        zn_wlanapi.Library()
    except zn_wlanapi.LibraryNotFound as error:
        print(error)
    else:
        raise SystemExit("a library was found")
PY
ZN_WLANAPI_LIBRARY="$library" "$work/venv/bin/python" check.py "$version" named >/dev/null
# Without the variable, the installed library: here the build's, on the loader's search path.
LD_LIBRARY_PATH="$(dirname "$library")" "$work/venv/bin/python" check.py "$version" installed >/dev/null
message="$(ZN_WLANAPI_LIBRARY="$work/missing.so" "$work/venv/bin/python" check.py "$version" missing)"
grep -qF "$work/missing.so (named by ZN_WLANAPI_LIBRARY)" <<<"$message" || fail "the refusal names no path: $message"
grep -qF "ZN_WLANAPI_LIBRARY to the library's path" <<<"$message" || fail "the refusal says not what to do: $message"
echo "python package: ok"
