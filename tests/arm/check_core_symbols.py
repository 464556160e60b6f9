#!/usr/bin/env python3
"""The DLL's portable sources compiled for the handheld's processor class (ARMv4T with Thumb
interworking, and ARMv5TE as the XScale runs it, soft floating point) at the optimisation
levels the test line builds, and every symbol the objects leave undefined between them checked
against what the DLL may call: the C run-time functions of ce_imports.txt, the platform seam
of platform.h, and the compiler helpers that ce_imports.txt maps to the coredll export the
device's compiler calls in their place, and the registration of the static objects'
destructors, which the DLL's own start-up code supplies (corelibc's DLL start-up, linked into
the DLL, on the device; dll_entry/gcc_dll_startup.cpp in the cross builds), not an import.
Prints one line per symbol; exits 1 naming each one that is none of these.

usage: check_core_symbols.py CXX NM SOURCE_DIR CE_IMPORTS [--add FILE ...]
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

TARGETS = [("armv4t", ["-march=armv4t", "-mthumb-interwork"]), ("armv5te", ["-march=armv5te"])]
LEVELS = ["-O0", "-O2"]
FOLDERS = ["api", "common", "driver", "profiles", "radiocfg"]
# ARM's C++ ABI registers a static object's destructor with __aeabi_atexit, naming the module by
# __dso_handle: the application object is destroyed as the library unloads.
STARTUP = {"__aeabi_atexit", "__dso_handle"}


def read_list(path):
    """The C run-time functions and the helper lines of the import list."""
    runtime, helpers = set(), {}
    entry = re.compile(r"^(\S+)\.dll\s+(\S+)\s+(\S+)\s+https://")
    for line in open(path, encoding="utf-8"):
        m = entry.match(line)
        if not m:
            continue
        dll, name, third = m.groups()
        if third.startswith("helper:"):
            for helper in third[len("helper:"):].split(","):
                helpers[helper] = f"{dll}.dll {name}"
        elif third == "cdecl":
            runtime.add(name)
    return runtime, helpers


def seam_functions(platform_h):
    """The names of the functions platform.h declares."""
    text = open(platform_h, encoding="utf-8").read()
    return set(re.findall(r"^[A-Za-z_][\w:<>*&\s]*?\b([A-Z]\w*)\(", text, re.M))


def symbols(nm, objects, defined):
    args = [nm, "--defined-only" if defined else "-u", "-C"] + objects
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        line = line.strip()
        if not line or line.endswith(":"):
            continue
        parts = line.split(None, 2) if defined else line.split(None, 1)
        if len(parts) == (3 if defined else 2):
            names.add(parts[-1])
    return names


def main():
    p = argparse.ArgumentParser()
    p.add_argument("cxx")
    p.add_argument("nm")
    p.add_argument("source_dir")
    p.add_argument("ce_imports")
    p.add_argument("--add", action="append", default=[])
    a = p.parse_args()

    src = os.path.join(a.source_dir, "src")
    sources = [os.path.join(src, folder, f) for folder in FOLDERS for f in sorted(os.listdir(os.path.join(src, folder)))
               if f.endswith(".cpp")] + a.add
    runtime, helpers = read_list(a.ce_imports)
    seam = seam_functions(os.path.join(src, "platform", "platform.h"))

    common = ["-std=c++98", "-pedantic-errors", "-fno-exceptions", "-fno-rtti", "-fno-threadsafe-statics",
              "-marm", "-mfloat-abi=soft", "-fno-pic", "-Wall", "-Wextra", "-Werror",
              "-DZNWLAN_BUILDING", "-I" + os.path.join(a.source_dir, "include"), "-I" + src]
    refused = {}
    with tempfile.TemporaryDirectory() as work:
        jobs = []
        for target, flags in TARGETS:
            for level in LEVELS:
                for i, source in enumerate(sources):
                    obj = os.path.join(work, f"{target}{level}-{i}.o")
                    jobs.append(((target, level), obj, [a.cxx] + common + flags + [level, "-c", source, "-o", obj]))
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            results = list(pool.map(lambda job: subprocess.run(job[2], capture_output=True, text=True), jobs))
        for job, result in zip(jobs, results):
            if result.returncode != 0:
                sys.stderr.write(result.stderr)
                print(f"cannot compile {job[2][-3]} for {job[0]}")
                return 1
        for config in sorted({job[0] for job in jobs}):
            objects = [job[1] for job in jobs if job[0] == config]
            external = symbols(a.nm, objects, False) - symbols(a.nm, objects, True)
            for name in sorted(external):
                plain = name.split("(")[0]
                if plain in runtime:
                    kind = "C run-time"
                elif plain.startswith("platform::") and plain[len("platform::"):] in seam:
                    kind = "platform seam"
                elif plain in helpers:
                    kind = "helper, " + helpers[plain]
                elif plain in STARTUP:
                    kind = "the DLL's start-up"
                else:
                    refused.setdefault(name, []).append("".join(config))
                    continue
                print(f"{''.join(config)}: {name}: {kind}")
    for name, configs in sorted(refused.items()):
        print(f"refused: {name} ({', '.join(configs)}): not on ce_imports.txt, not the seam's")
    if refused:
        return 1
    print(f"all undefined symbols allowed ({len(sources)} sources, {len(TARGETS) * len(LEVELS)} builds)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
