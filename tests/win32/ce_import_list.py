"""The lists of what the Windows CE flavour may import (ZN_WLanAPI/src/platform/win32/ce_imports.txt,
and the device self-test's own list beside it), as the Windows checks read them.

An entry line is "<dll> <function> <convention> <reference>": the convention is "@N" (__stdcall
on 32-bit x86, N bytes of arguments) or "cdecl", or "helper:<names>" for a helper of the
device's compiler that coredll exports in place of the GCC/clang functions named (no source of
ours calls those; a Visual C++ ARM DLL imports them). Lines starting with "#" or with a blank,
and empty lines, are comments and notes.
"""
import re

ENTRY = re.compile(r"^(\S+\.dll)\s+(\w+)\s+(@\d+|cdecl|helper:[\w,]+)\s+(https://\S+)$")


class Entry:
    def __init__(self, path, number, dll, name, convention, reference):
        self.where = "%s:%d" % (path, number)
        self.dll = dll.lower()
        self.name = name
        self.convention = convention
        self.reference = reference

    @property
    def is_helper(self):
        return self.convention.startswith("helper:")


def read_list(path, complain):
    """The entries of the list at path; complain(message) hears of each line it cannot read."""
    entries = []
    with open(path, encoding="utf-8") as lines:
        numbered = list(enumerate(lines, 1))
    for number, line in numbered:
        line = line.rstrip("\n")
        if not line or line.startswith("#") or line[0].isspace():
            continue
        entry = ENTRY.match(line)
        if entry is None:
            complain("%s:%d: cannot read the entry %r" % (path, number, line))
            continue
        entries.append(Entry(path, number, *entry.groups()))
    return entries
