#!/usr/bin/env python3
"""Checks the Windows CE flavour of ZN_WLanAPI.dll against its list of allowed imports
(ZN_WLanAPI/src/platform/win32/ce_imports.txt): every import comes from coredll.dll or
iphlpapi.dll and is on the list; none is an ANSI ("...A") function or one that only desktop
Windows has. The compiler's helpers on the list (third column "helper:") are allowed imports
of coredll.dll too.

A DLL linked with the device SDK's coredll.lib imports from coredll.dll by ordinal. With
--exports, the check reads an export listing of that DLL (the text of "dumpbin /exports
coredll.dll", or a .def with "name @ordinal" lines) and checks the function each ordinal
names; an import by ordinal that no listing resolves fails.

With --test-coredll, also checks that the coredll.dll made for the tests exports exactly the
coredll functions of the lists (but the compiler's helpers, which x86 code never imports), so
that it stands for the whole list and nothing more. --list adds a further list whose
functions are allowed too (the device self-test's own).

Usage: check_ce_imports.py ce_imports.txt IMAGE [--list LIST]... [--exports LISTING]...
                           [--test-coredll coredll.dll]
"""
import argparse
import os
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


def read_allowed(paths):
    allowed = {}
    for path in paths:
        for entry in read_list(path, failures.append):
            dll, name = entry.dll, entry.name
            check(dll in ALLOWED_DLLS, "%s: %s is not a DLL the device's library may use" % (entry.where, dll))
            check(not is_ansi(name), "%s: %s is an ANSI function" % (entry.where, name))
            check(name not in DESKTOP_ONLY, "%s: %s is not on Windows CE" % (entry.where, name))
            check(name not in allowed.get(dll, {}), "%s: %s is listed twice" % (entry.where, name))
            allowed.setdefault(dll, {})[name] = entry
    return allowed


DEF_LIBRARY = re.compile(r"^\s*LIBRARY\s+\"?([^\s\"]+)", re.IGNORECASE)
DEF_EXPORT = re.compile(r"^\s*([A-Za-z_?$][\w?$]*)(?:@\d+)?(?:\s*=\s*\S+)?\s+@\s*(\d+)\b")
DUMPBIN_FILE = re.compile(r"^\s*Dump of file\s+(.+?)\s*$")
DUMPBIN_HEADING = re.compile(r"^\s*ordinal\s+hint\s+RVA\s+name\s*$")
# "ordinal hint RVA name", the hint and the RVA in hexadecimal; a forwarded export has no RVA.
DUMPBIN_EXPORT = re.compile(r"^\s*(\d+)\s+[0-9A-Fa-f]+\s+(?:[0-9A-Fa-f]{8}\s+)?([A-Za-z_?@$][^\s]*)")


def read_def(lines):
    dll, names = None, {}
    for line in lines:
        line = line.split(";", 1)[0]
        library = DEF_LIBRARY.match(line)
        export = DEF_EXPORT.match(line)
        if library:
            dll = library.group(1)
        elif export:
            names[int(export.group(2))] = export.group(1)
    return dll, names


def read_dumpbin(lines):
    dll, names, in_table = None, {}, False
    for line in lines:
        dumped = DUMPBIN_FILE.match(line)
        if dumped:
            dll = dumped.group(1)
        elif DUMPBIN_HEADING.match(line):
            in_table = True
        elif in_table and line.strip().startswith("Summary"):
            in_table = False
        elif in_table:
            export = DUMPBIN_EXPORT.match(line)
            if export:
                names[int(export.group(1))] = export.group(2)
    return dll, names


def read_exports(path):
    """The DLL an export listing is of, and its ordinals with the names they stand for."""
    with open(path, encoding="utf-8", errors="replace") as listing:
        lines = listing.read().splitlines()
    is_def = any(DEF_LIBRARY.match(line) for line in lines)
    dll, names = read_def(lines) if is_def else read_dumpbin(lines)
    if dll is None:
        failures.append("%s names no DLL (no LIBRARY line, no \"Dump of file\")" % path)
        return None, names
    dll = os.path.basename(dll.replace("\\", "/")).lower()
    if not dll.endswith(".dll"):
        dll += ".dll"
    check(names, "%s lists no export with its ordinal" % path)
    return dll, names


def check_library(path, allowed, exports):
    imported = 0
    with open(path, "rb") as image:
        tables = Image(image.read()).imports()
    for dll, functions in tables:
        if not check(dll.lower() in allowed, "%s imports from %s" % (path, dll)):
            continue
        ordinals = exports.get(dll.lower())
        for function in functions:
            imported += 1
            if function.startswith("#"):
                if not check(ordinals is not None, "%s imports %s from %s by ordinal, and no export listing of %s "
                             "(--exports) tells which function that is" % (path, function, dll, dll)):
                    continue
                name = ordinals.get(int(function[1:]))
                if not check(name is not None, "%s imports %s from %s, which the export listing of %s does not name"
                             % (path, function, dll, dll)):
                    continue
                function = "%s (%s)" % (name, function)
            else:
                name = function
            check(not is_ansi(name), "%s imports the ANSI function %s" % (path, function))
            check(name not in DESKTOP_ONLY, "%s imports %s, which Windows CE does not have" % (path, function))
            check(name in allowed[dll.lower()], "%s imports %s from %s, which the list does not allow"
                  % (path, function, dll))
    return imported


def check_test_coredll(path, allowed):
    with open(path, "rb") as image:
        exported = set(Image(image.read()).export_names())
    # The compiler's helpers are the device's ARM compiler's; x86 code imports none of them.
    listed = set(name for name, entry in allowed.get("coredll.dll", {}).items() if not entry.is_helper)
    check(not listed - exported, "the test coredll.dll lacks %s" % sorted(listed - exported))
    check(not exported - listed, "the test coredll.dll offers %s, which the list does not have"
          % sorted(exported - listed))


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__.split("Usage: ")[1])
    parser.add_argument("list")
    parser.add_argument("image")
    parser.add_argument("--list", dest="more_lists", action="append", default=[])
    parser.add_argument("--exports", action="append", default=[])
    parser.add_argument("--test-coredll")
    arguments = parser.parse_args(argv[1:])
    allowed = read_allowed([arguments.list] + arguments.more_lists)
    exports = {}
    for path in arguments.exports:
        dll, names = read_exports(path)
        if dll is not None:
            exports[dll] = names
    imported = check_library(arguments.image, allowed, exports)
    if arguments.test_coredll:
        check_test_coredll(arguments.test_coredll, allowed)
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print("%s imports %d functions, each from coredll.dll or iphlpapi.dll and on the list of %d"
              % (arguments.image, imported, sum(len(names) for names in allowed.values())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
