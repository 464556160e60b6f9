#!/usr/bin/env python3
"""The import check on a DLL that imports from coredll.dll by ordinal alone, as one linked
with the device SDK's coredll.lib does: a table of export listings (.def and the text of
"dumpbin /exports") with what the check must say. Ordinals the listing names for listed
functions pass; an ordinal that names a function off the list, an ANSI one, or that no
listing names, is refused. A compiler helper on the list may be imported by ordinal.

Usage: ce_ordinal_imports_test.py ce_imports.txt ordinal_importer.dll
(the DLL imports ordinals 1001 and 1002 of coredll.dll; see ce/coredll_by_ordinal.def)
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_ce_imports.py")


def def_listing(names):
    return "LIBRARY COREDLL\nEXPORTS\n" + "".join("  %s @%d NONAME\n" % (name, ordinal) for ordinal, name in names)


def dumpbin_listing(names):
    rows = "".join("%11d %4X %08X %s\n" % (ordinal, hint, 0x12340 + 16 * hint, name)
                   for hint, (ordinal, name) in enumerate(names))
    return ("Microsoft (R) COFF/PE Dumper\n\nDump of file \\\\Windows\\\\coredll.dll\n\nFile Type: DLL\n\n"
            "  Section contains the following exports for COREDLL.dll\n\n"
            "        ordinal hint RVA      name\n\n" + rows + "       1003      00012400 [NONAME]\n\n"
            "  Summary\n\n        1000 .data\n")


HELPER = "coredll.dll  __rt_sdiv  helper:__aeabi_idiv,__divsi3  https://learn.microsoft.com/x\n"
BOTH = [(1001, "Sleep"), (1002, "RegCloseKey")]

# (case, export listing or None, extra list lines, refusals that must be all the check says)
CASES = [
    (".def names both", def_listing(BOTH), "", []),
    ("dumpbin names both", dumpbin_listing(BOTH), "", []),
    ("an ordinal off the list", dumpbin_listing([(1001, "Sleep"), (1002, "RegFlushKey")]), "",
     [r"imports RegFlushKey \(#1002\) from coredll\.dll, which the list does not allow"]),
    ("an ANSI function", def_listing([(1001, "CreateFileA"), (1002, "RegCloseKey")]), "",
     [r"imports the ANSI function CreateFileA \(#1001\)",
      r"imports CreateFileA \(#1001\) from coredll\.dll, which the list does not allow"]),
    ("an ordinal the listing lacks", def_listing([(1001, "Sleep")]), "",
     [r"imports #1002 from coredll\.dll, which the export listing of coredll\.dll does not name"]),
    ("no listing", None, "",
     [r"imports #1002 from coredll\.dll by ordinal, and no export listing", r"imports #1001 from coredll\.dll by ordinal"]),
    ("a compiler helper by ordinal", def_listing([(1001, "Sleep"), (1002, "__rt_sdiv")]), HELPER, []),
]


class OrdinalImports(unittest.TestCase):
    def test_ordinals_resolve_through_the_listing(self):
        with open(LIST, encoding="utf-8") as listed:
            original = listed.read()
        for case, listing, extra, refusals in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                allowed = os.path.join(folder, "ce_imports.txt")
                with open(allowed, "w", encoding="utf-8") as out:
                    out.write(original + extra)
                command = [sys.executable, CHECK, allowed, DLL]
                if listing is not None:
                    exports = os.path.join(folder, "coredll-exports.txt")
                    with open(exports, "w", encoding="utf-8") as out:
                        out.write(listing)
                    command += ["--exports", exports]
                run = subprocess.run(command, capture_output=True, text=True)
                said = [line for line in run.stdout.splitlines() if line.startswith("FAILED:")]
                if not refusals:
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    self.assertIn("imports 2 functions", run.stdout)
                    continue
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertEqual(len(said), len(refusals), run.stdout)
                for refusal in refusals:
                    self.assertTrue(any(re.search(refusal, line) for line in said),
                                    "%r not in:\n%s" % (refusal, run.stdout))


if __name__ == "__main__":
    LIST, DLL = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
