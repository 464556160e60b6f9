#!/usr/bin/env python3
"""The ARM build's programs as the handheld's processor class runs them: ARMv5TE at most (the
XScale's architecture), no floating-point unit, no SIMD unit, no Wireless MMX (the PXA270 has
it, other XScale parts do not).

  attributes READELF FILE...   each file's build attributes (readelf -A), which the linker
                               merges from every object it took in: one line per file, and a
                               "refused:" line for each attribute a later or larger processor
                               would need; exits 1 if any.
  faults PROGRAM [EMULATOR...] runs PROGRAM under the emulator's words and passes only if the
                               processor refuses one of its instructions (SIGILL), as the
                               XScale does an instruction of a later architecture.
"""
import re
import signal
import subprocess
import sys

ARCHITECTURES = {"v4", "v4T", "v5T", "v5TE"}
UNITS = ["Tag_FP_arch", "Tag_VFP_arch", "Tag_ABI_VFP_args", "Tag_Advanced_SIMD_arch", "Tag_WMMX_arch"]


def refusals(readelf, path):
    """The attribute lines of path that the handheld's processor could not run."""
    out = subprocess.run([readelf, "-A", path], check=True, capture_output=True, text=True).stdout
    tags = dict(re.findall(r"^\s*(Tag_\w+): (.*)$", out, re.M))
    refused = []
    if tags.get("Tag_CPU_arch") not in ARCHITECTURES:
        refused.append(f"Tag_CPU_arch: {tags.get('Tag_CPU_arch', '(none)')}")
    refused += [f"{tag}: {tags[tag]}" for tag in UNITS if tag in tags]
    return tags.get("Tag_CPU_arch", "(none)"), refused


def attributes(readelf, paths):
    failed = False
    for path in paths:
        arch, refused = refusals(readelf, path)
        print(f"{path}: {arch}{', refused' if refused else ', no floating-point or SIMD unit'}")
        for line in refused:
            print(f"refused: {path}: {line}")
        failed = failed or bool(refused)
    return 1 if failed else 0


def faults(program, emulator):
    run = subprocess.run(emulator + [program], capture_output=True, text=True)
    if run.returncode in (-signal.SIGILL, 128 + signal.SIGILL):
        print(f"faulted: {program}: an illegal instruction")
        return 0
    print(f"ran: {program}: exit {run.returncode}, output {run.stdout.strip()!r}")
    return 1


def main(argv):
    if len(argv) >= 3 and argv[0] == "attributes":
        return attributes(argv[1], argv[2:])
    if len(argv) >= 2 and argv[0] == "faults":
        return faults(argv[1], argv[2:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
