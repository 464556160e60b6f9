#!/usr/bin/env python3
"""The four programs of docs/host-library.md, as the page shows them.

Usage: host_library_examples.py C_PROGRAM CPP_PROGRAM CSHARP_PROGRAM.exe MONO PYTHON LIBRARY_DIR ZN_WLAN

MONO and PYTHON are the runtimes that load the library: on a cross build, ones built for the
machine the library is built for.

Each source in docs/examples must appear on the page as it is. The programs, built from those
sources, run one after the other on a fresh device folder, as the page runs them; what they
print together must be the page's "What they print" block.
Ends with a line "N passed, N failed"; the exit status is 0 only when nothing failed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PAGE = os.path.join(ROOT, "docs", "host-library.md")
SOURCES = {"add_profile.c": "c", "add_profile.cpp": "cpp", "AddProfile.cs": "csharp", "add_profile.py": "python"}


def main():
    if len(sys.argv) != 8:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    c_program, cpp_program, csharp_program, mono, python, library_dir, zn_wlan = sys.argv[1:]
    results = []

    def check(name, condition, detail=""):
        results.append(condition)
        print(f"{'ok  ' if condition else 'FAIL'} {name}{'' if condition else ': ' + detail}")

    with open(PAGE, encoding="utf-8") as f:
        page = f.read()
    for source, language in SOURCES.items():
        with open(os.path.join(ROOT, "docs", "examples", source), encoding="utf-8") as f:
            text = f.read()
        check(f"docs/examples/{source} is on the page as it is", f"```{language}\n{text}```\n" in page)

    runs = [([c_program], "Lab-C"), ([cpp_program], "Lab-Cpp"), ([mono, csharp_program], "Lab-CSharp"),
            ([python, os.path.join(ROOT, "docs", "examples", "add_profile.py")], "Lab-Python")]
    temp = tempfile.mkdtemp(prefix="zn-wlan-examples-")
    try:
        subprocess.run([zn_wlan, "device", "init", os.path.join(temp, "handheld")], check=True, capture_output=True)
        environment = dict(os.environ, ZN_WLAN_DEVICE=os.path.join(temp, "handheld"), LD_LIBRARY_PATH=library_dir,
                           PYTHONPATH=os.path.join(ROOT, "bindings", "python"))
        printed = ""
        for command, profile in runs:
            run = subprocess.run(command + [profile], env=environment, capture_output=True, text=True)
            check(f"{os.path.basename(command[-1])} {profile} ends with status 0", run.returncode == 0,
                  f"status {run.returncode}: {run.stderr.strip()}")
            printed += run.stdout
    finally:
        shutil.rmtree(temp, ignore_errors=True)
    check("together they print what the page says they print", f"```\n{printed}```\n" in page, f"they printed\n{printed}")

    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
