#!/usr/bin/env python3
"""Reads ZN_WLanAPI.dll's export directory and its import library and checks that the
library offers exactly the sixteen functions, each by its undecorated name and with its
ordinal, and that the public header declares the same sixteen. The DLL may be 64-bit
(x86-64) or 32-bit (i686); on 32-bit the import library must offer each function under its
__stdcall symbol, decorated with the bytes of its arguments as the header declares them.

Usage: check_exports.py ZN_WLanAPI.dll ZN_WLanAPI.lib ZN_WLanAPI.h
"""
import re
import struct
import sys

from pe_image import (IMAGE_FILE_MACHINE_AMD64, IMAGE_FILE_MACHINE_I386, IMAGE_SCN_MEM_EXECUTE, PE32,
                      PE32_PLUS, Image)

# Ordinals follow the alphabetical order of the names; applications may import by number.
EXPECTED = [
    (1, "ZNAPIWLAN_ActiveConfig"),
    (2, "ZNAPIWLAN_AddConfig"),
    (3, "ZNAPIWLAN_Close"),
    (4, "ZNAPIWLAN_ConnectAP"),
    (5, "ZNAPIWLAN_DeleteConfig"),
    (6, "ZNAPIWLAN_ExportConfig"),
    (7, "ZNAPIWLAN_GetAllConfigName"),
    (8, "ZNAPIWLAN_GetCurrentAPInfo"),
    (9, "ZNAPIWLAN_GetCurrentConfig"),
    (10, "ZNAPIWLAN_GetPower"),
    (11, "ZNAPIWLAN_ImportConfig"),
    (12, "ZNAPIWLAN_Init"),
    (13, "ZNAPIWLAN_RadioDisable"),
    (14, "ZNAPIWLAN_RadioEnable"),
    (15, "ZNAPIWLAN_RadioReconnect"),
    (16, "ZNAPIWLAN_SetPower"),
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def check_dll(path):
    """Checks the export table; returns the image's machine."""
    image = Image(open(path, "rb").read())
    expected_magic = {IMAGE_FILE_MACHINE_AMD64: PE32_PLUS, IMAGE_FILE_MACHINE_I386: PE32}
    if not check(image.machine in expected_magic, "machine 0x%x is neither x86-64 nor i386" % image.machine):
        return image.machine
    check(image.magic == expected_magic[image.machine],
          "machine 0x%x in an image of magic 0x%x" % (image.machine, image.magic))
    if not check(image.export_rva != 0, "the DLL has no export directory"):
        return image.machine
    d = image.export_rva
    name_rva, base, functions, names, functions_rva, names_rva, ordinals_rva = struct.unpack_from(
        "<IIIIIII", image.data, image.offset(d) + 12)
    check(image.text(name_rva) == "ZN_WLanAPI.dll", "module name %r" % image.text(name_rva))
    check(base == 1, "ordinal base %d, not 1" % base)
    check(functions == len(EXPECTED), "%d functions in the address table" % functions)
    check(names == len(EXPECTED), "%d named exports" % names)
    found = []
    for i in range(names):
        name = image.text(image.u32(names_rva + 4 * i))
        index = image.u16(ordinals_rva + 2 * i)
        found.append((base + index, name))
        address = image.u32(functions_rva + 4 * index)
        if d <= address < d + image.export_size:
            check(False, "%s is forwarded" % name)
        else:
            check(image.section_of(address)[4] & IMAGE_SCN_MEM_EXECUTE, "%s does not point at code" % name)
    check(sorted(found) == EXPECTED, "exports by ordinal: %s" % sorted(found))
    check([n for _, n in found] == sorted(n for _, n in found), "the name table is not sorted")
    return image.machine


def import_symbol(name, machine, argument_bytes):
    """The symbol by which a caller compiled against the header reaches the function."""
    if machine == IMAGE_FILE_MACHINE_I386:
        # C names take a leading underscore; __stdcall appends the bytes its callee pops.
        return "_%s@%d" % (name, argument_bytes[name])
    return name


def check_import_library(path, machine, argument_bytes):
    # A GNU archive: the first member, "/", is the symbol index (a big-endian count, as
    # many member offsets, then the NUL-terminated names).
    data = open(path, "rb").read()
    if not check(data[:8] == b"!<arch>\n", "the import library is no archive"):
        return
    header = data[8:68]
    check(header[:16].rstrip() == b"/", "the import library has no symbol index")
    size = int(header[48:58])
    body = data[68:68 + size]
    count = struct.unpack_from(">I", body, 0)[0]
    symbols = set(body[4 + 4 * count:].split(b"\0"))
    for _, name in EXPECTED:
        symbol = import_symbol(name, machine, argument_bytes).encode()
        check(symbol in symbols and b"__imp_" + symbol in symbols,
              "the import library does not import %s as %s" % (name, symbol.decode()))
    decorated = [s for s in symbols if b"ZNAPIWLAN_" in s]
    check(len(decorated) == 2 * len(EXPECTED), "the import library offers %s" % sorted(decorated))


def check_header(path):
    """Checks the declared names; returns each function's argument bytes on 32-bit x86,
    where every argument is a 32-bit value or a pointer."""
    declared = dict(re.findall(r"ZNWLAN_CALL\s+(ZNAPIWLAN_\w+)\s*\(([^)]*)\)", open(path).read()))
    check(sorted(declared) == [n for _, n in EXPECTED], "the public header declares %s" % sorted(declared))
    return {name: 0 if parameters.strip() in ("", "void") else 4 * (parameters.count(",") + 1)
            for name, parameters in declared.items()}


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    argument_bytes = check_header(argv[3])
    machine = check_dll(argv[1])
    check_import_library(argv[2], machine, argument_bytes)
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print("ZN_WLanAPI.dll (%s) exports the %d functions by name and ordinal; the import library and "
              "the header agree" % ("i386" if machine == IMAGE_FILE_MACHINE_I386 else "x86-64", len(EXPECTED)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
