#!/usr/bin/env python3
"""The check of the CE declarations against the list refuses each kind of difference between
the two: a table of edits to the real list, each run against the real header, with the
refusal it must draw. A helper of the device's compiler on the list draws none.

Usage: ce_declarations_check_test.py ce_imports.txt ce_declarations.h
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_ce_declarations.py")
HELPER = ("coredll.dll  __rt_sdiv  helper:__aeabi_idiv,__divsi3  "
          "https://learn.microsoft.com/en-us/previous-versions/windows/embedded/example\n")


def replace_entry(name, field, value):
    """An edit that sets one field (0: DLL, 2: convention) of the entry of name."""
    def edit(lines):
        for i, line in enumerate(lines):
            fields = line.split()
            if len(fields) == 4 and fields[1] == name:
                fields[field] = value
                lines[i] = "  ".join(fields) + "\n"
                return lines
        raise AssertionError("the list has no entry %s" % name)
    return edit


def drop_entry(name):
    def edit(lines):
        kept = [line for line in lines if not re.match(r"^\S+\.dll\s+%s\s" % name, line)]
        assert len(kept) == len(lines) - 1, "the list has no entry %s" % name
        return kept
    return edit


def add_line(text):
    return lambda lines: lines + [text]


# (what differs, the edit, the refusal it draws; None: the check passes)
CASES = [
    ("arguments", replace_entry("RegCloseKey", 2, "@8"),
     r"RegCloseKey is @8 on the list; the header declares 4 bytes of arguments"),
    ("stdcall listed as cdecl", replace_entry("Sleep", 2, "cdecl"), r"Sleep is cdecl on the list, stdcall in the header"),
    ("cdecl listed as stdcall", replace_entry("NKDbgPrintfW", 2, "@4"),
     r"NKDbgPrintfW is @4 on the list, cdecl in the header"),
    ("DLL", replace_entry("GetAdaptersInfo", 0, "coredll.dll"),
     r"GetAdaptersInfo comes from coredll\.dll, the header declares it under iphlpapi\.dll"),
    ("listed, not declared", add_line("coredll.dll  RegFlushKey  @4  https://learn.microsoft.com/x\n"),
     r"RegFlushKey is not declared in"),
    ("declared, not listed", drop_entry("DeleteFileW"), r"declares DeleteFileW, which .* does not list"),
    ("compiler helper", add_line(HELPER), None),
]


class DeclarationsCheck(unittest.TestCase):
    def test_each_difference_is_refused(self):
        with open(LIST, encoding="utf-8") as listed:
            original = listed.readlines()
        for what, edit, refusal in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                edited = os.path.join(folder, "ce_imports.txt")
                with open(edited, "w", encoding="utf-8") as out:
                    out.writelines(edit(list(original)))
                run = subprocess.run([sys.executable, CHECK, edited, HEADER], capture_output=True, text=True)
                if refusal is None:
                    self.assertEqual(run.returncode, 0, run.stdout)
                else:
                    self.assertEqual(run.returncode, 1, run.stdout)
                    failures = [line for line in run.stdout.splitlines() if line.startswith("FAILED:")]
                    self.assertEqual(len(failures), 1, run.stdout)
                    self.assertRegex(failures[0], refusal)


if __name__ == "__main__":
    LIST, HEADER = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
