"""Where a program finds the library when it names no path, in this order:

1. the file that ZN_WLANAPI_LIBRARY names, and nothing else when it is set;
2. the installed library by its SONAME, as the loader finds it (LD_LIBRARY_PATH, the loader's
   cache that ldconfig keeps, the system's library folders): the Debian package
   libzn-wlanapi1, or `cmake --install` to /usr/local once ldconfig has run;
3. the library beside the installed pkg-config file ZN_WLanAPI.pc: under /usr/local before
   ldconfig has run, or under any prefix whose pkg-config folder PKG_CONFIG_PATH names;
4. only when this package is imported from the source tree (bindings/python): the build of
   the default or the release preset.
"""
import ctypes
import os
import subprocess
from pathlib import Path
from typing import Callable, List, Optional, Tuple

from ._version import __version__

LIBRARY_VARIABLE = "ZN_WLANAPI_LIBRARY"
PKG_CONFIG_MODULE = "ZN_WLanAPI"


class LibraryNotFound(OSError):
    """No ZN_WLanAPI library could be loaded; the message names every place tried."""


def installed_name() -> str:
    """The name the platform's loader finds the installed library by: its SONAME on Linux."""
    return "ZN_WLanAPI.dll" if os.name == "nt" else "libZN_WLanAPI.so." + __version__.split(".")[0]


def source_tree() -> Optional[Path]:
    """The source tree this package was imported from, or None when it is installed."""
    package = Path(__file__).resolve().parent
    bindings, root = package.parents[1], package.parents[2]
    if package.parent.name == "python" and bindings.name == "bindings" and (root / "CMakeLists.txt").is_file():
        return root
    return None


def build_tree_candidates(root: Path) -> List[Path]:
    """The built library of the default and the release preset, wherever in its build folder
    the build puts it."""
    pattern = "ZN_WLanAPI/ZN_WLanAPI.dll" if os.name == "nt" else "*/libZN_WLanAPI.so"
    return [built for preset in ("default", "release") for built in sorted((root / "build" / preset).glob(pattern))]


def _pkg_config(*arguments: str) -> Optional[str]:
    """What pkg-config prints, or None when it is not installed or fails."""
    try:
        run = subprocess.run(["pkg-config", *arguments], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return run.stdout.strip() if run.returncode == 0 else None


def pkg_config_candidate() -> Tuple[Optional[str], str]:
    """The library beside the installed ZN_WLanAPI.pc, or None and where pkg-config looked."""
    libdir = _pkg_config("--variable=libdir", PKG_CONFIG_MODULE)
    if libdir:
        # The file names its folders relative to its own place: ${pcfiledir}/../..
        return os.path.normpath(os.path.join(libdir, installed_name())), "beside the installed " + PKG_CONFIG_MODULE + ".pc"
    default_path = _pkg_config("--variable=pc_path", "pkg-config")
    if default_path is None:
        return None, "pkg-config " + PKG_CONFIG_MODULE + ": pkg-config is not installed"
    # pkg-config searches PKG_CONFIG_PATH, then PKG_CONFIG_LIBDIR in place of its own path.
    search_path = [os.environ.get("PKG_CONFIG_PATH"), os.environ.get("PKG_CONFIG_LIBDIR") or default_path]
    folders = ":".join(filter(None, search_path))
    return None, f"pkg-config {PKG_CONFIG_MODULE}: no {PKG_CONFIG_MODULE}.pc in {folders}"


def load(loader: Callable[[str], ctypes.CDLL]) -> Tuple[ctypes.CDLL, str]:
    """The first candidate the loader takes, with its name; LibraryNotFound when none."""
    failures = []

    def attempt(path: str, why: str) -> Optional[ctypes.CDLL]:
        try:
            return loader(path)
        except OSError as error:
            failures.append(f"  {path} ({why}): {error}")
            return None

    named = os.environ.get(LIBRARY_VARIABLE)
    if named:
        # The one the caller named is the one they want: no other is tried.
        found = attempt(named, "named by " + LIBRARY_VARIABLE)
        if found is not None:
            return found, named
        raise LibraryNotFound(f"no ZN_WLanAPI library could be loaded; tried:\n{failures[0]}\n"
                              f"Set {LIBRARY_VARIABLE} to the library's path, or unset it to load the installed one.")

    found = attempt(installed_name(), "the installed library, by the loader: LD_LIBRARY_PATH, ldconfig's cache, "
                                      "the system's library folders")
    if found is not None:
        return found, installed_name()

    beside_pc, why = pkg_config_candidate()
    if beside_pc is None:
        failures.append("  " + why)
    else:
        found = attempt(beside_pc, why)
        if found is not None:
            return found, beside_pc

    advice = (f"Set {LIBRARY_VARIABLE} to the library's path, or install it: the Debian package libzn-wlanapi1, "
              "or cmake --install and then ldconfig (under a prefix the loader does not search, add the prefix's "
              "pkg-config folder to PKG_CONFIG_PATH).")
    root = source_tree()
    if root is not None:
        built = build_tree_candidates(root)
        for path in built:
            found = attempt(str(path), "the source tree's build")
            if found is not None:
                return found, str(path)
        if not built:
            failures.append(f"  {root / 'build'} (the source tree's builds): no default or release build of the library")
        advice += " Or build it: cmake --preset default && cmake --build --preset default."
    raise LibraryNotFound("no ZN_WLanAPI library could be loaded; tried:\n" + "\n".join(failures) + "\n" + advice)
