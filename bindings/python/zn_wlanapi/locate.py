"""Where a program finds the library when it names no path: ZN_WLANAPI_LIBRARY, else the
installed library on the loader's search path, else a build of the source tree this package
was imported from."""
import ctypes
import os
from pathlib import Path
from typing import Callable, List, Tuple

from ._version import __version__

LIBRARY_VARIABLE = "ZN_WLANAPI_LIBRARY"


class LibraryNotFound(OSError):
    """No ZN_WLanAPI library could be loaded; the message names every place tried."""


def installed_name() -> str:
    """The name the platform's loader finds the installed library by: its SONAME on Linux."""
    return "ZN_WLanAPI.dll" if os.name == "nt" else "libZN_WLanAPI.so." + __version__.split(".")[0]


def build_tree_candidates() -> List[Path]:
    """The library of each preset's build, when this package lies in the source tree
    (bindings/python/zn_wlanapi)."""
    root = Path(__file__).resolve().parents[3]
    name = "ZN_WLanAPI/ZN_WLanAPI.dll" if os.name == "nt" else "hostlibrary/libZN_WLanAPI.so"
    return [root / "build" / preset / name for preset in ("default", "release")]


def candidates() -> List[Tuple[str, str]]:
    """(what to load, why it is tried), in the order they are tried."""
    tried = []
    named = os.environ.get(LIBRARY_VARIABLE)
    if named:
        tried.append((named, "named by " + LIBRARY_VARIABLE))
    tried.append((installed_name(), "the installed library, on the loader's search path"))
    tried += [(str(path), "the source tree's build") for path in build_tree_candidates()]
    return tried


def load(loader: Callable[[str], ctypes.CDLL]) -> Tuple[ctypes.CDLL, str]:
    """The first candidate the loader takes, with its name; LibraryNotFound when none."""
    failures = []
    named = os.environ.get(LIBRARY_VARIABLE)
    for path, why in candidates():
        if why == "the source tree's build" and not os.path.exists(path):
            failures.append(f"  {path} ({why}): not built")
            continue
        try:
            return loader(path), path
        except OSError as error:
            failures.append(f"  {path} ({why}): {error}")
            if named and path == named:
                # The one the caller named is the one they want: do not fall back to another.
                break
    raise LibraryNotFound("no ZN_WLanAPI library could be loaded; tried:\n" + "\n".join(failures) +
                          f"\nSet {LIBRARY_VARIABLE} to the library's path, install it (cmake --install, or the "
                          "Debian package), or build it (cmake --preset default && cmake --build --preset default).")
