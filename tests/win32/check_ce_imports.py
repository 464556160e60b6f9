#!/usr/bin/env python3
"""Checks the Windows CE flavour of ZN_WLanAPI.dll against its list of allowed imports
(ZN_WLanAPI/src/platform/win32/ce_imports.txt): every import comes from coredll.dll or
iphlpapi.dll, by name, and is on the list; none is an ANSI ("...A") function or one that
only desktop Windows has. With --test-coredll, also checks that the coredll.dll made for
the tests exports exactly the list's coredll functions, so that it stands for the whole list
and nothing more.

Usage: check_ce_imports.py ce_imports.txt ZN_WLanAPI.dll [--test-coredll coredll.dll]
"""
import re
import sys

from ce_import_list import read_list
from pe_image import Image

ALLOWED_DLLS = ("coredll.dll", "iphlpapi.dll")
# What the desktop flavour calls and Windows CE does not have.
DESKTOP_ONLY = ("MoveFileExW", "RegDeleteTreeW", "GetClassLongPtrW", "OutputDebugStringW")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def is_ansi(name):
    # The Windows API names its ANSI forms with a final A after a lower-case letter or a
    # digit (CreateFileA); a name that merely ends in a capital (GetAdaptersInfo does not) is
    # no ANSI form.
    return re.search(r"[a-z0-9]A$", name) is not None


def read_allowed(path):
    allowed = {}
    for entry in read_list(path, failures.append):
        dll, name = entry.dll, entry.name
        check(dll in ALLOWED_DLLS, "%s: %s is not a DLL the device's library may use" % (entry.where, dll))
        check(not is_ansi(name), "%s: %s is an ANSI function" % (entry.where, name))
        check(name not in DESKTOP_ONLY, "%s: %s is not on Windows CE" % (entry.where, name))
        check(name not in allowed.get(dll, {}), "%s: %s is listed twice" % (entry.where, name))
        allowed.setdefault(dll, {})[name] = entry
    return allowed


def check_library(path, allowed):
    imported = 0
    for dll, functions in Image(open(path, "rb").read()).imports():
        if not check(dll.lower() in allowed, "%s imports from %s" % (path, dll)):
            continue
        for function in functions:
            imported += 1
            check(not function.startswith("#"), "%s imports %s from %s by ordinal" % (path, function, dll))
            check(not is_ansi(function), "%s imports the ANSI function %s" % (path, function))
            check(function not in DESKTOP_ONLY, "%s imports %s, which Windows CE does not have" % (path, function))
            check(function in allowed[dll.lower()], "%s imports %s from %s, which the list does not allow"
                  % (path, function, dll))
    return imported


def check_test_coredll(path, allowed):
    exported = set(Image(open(path, "rb").read()).export_names())
    # The compiler's helpers are the device's ARM compiler's; x86 code imports none of them.
    listed = set(name for name, entry in allowed.get("coredll.dll", {}).items() if not entry.is_helper)
    check(not listed - exported, "the test coredll.dll lacks %s" % sorted(listed - exported))
    check(not exported - listed, "the test coredll.dll offers %s, which the list does not have"
          % sorted(exported - listed))


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--test-coredll"):
        print(__doc__)
        return 2
    allowed = read_allowed(argv[1])
    imported = check_library(argv[2], allowed)
    if len(argv) == 5:
        check_test_coredll(argv[4], allowed)
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print("%s imports %d functions, each from coredll.dll or iphlpapi.dll and on the list of %d"
              % (argv[2], imported, sum(len(names) for names in allowed.values())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
