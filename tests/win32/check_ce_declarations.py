#!/usr/bin/env python3
"""Checks a list of Windows CE imports against the header of CE declarations written for it:
every function of the list (but the compiler's helpers) is declared in the header, under the
DLL the list names, in the list's convention ("@N": WINAPI with N bytes of arguments on 32-bit
x86; "cdecl": the C convention), and the header declares no function the list lacks.

The header names the DLL of the declarations that follow it with a comment line
"// ---- Functions: <dll>".

Usage: check_ce_declarations.py ce_imports.txt ce_declarations.h
"""
import re
import sys

from ce_import_list import read_list

# Every parameter the headers declare is one 32-bit word on the device's 32-bit systems:
# pointers, handles and 32-bit integers. Another type stops the check until it is sized here.
WORD_TYPES = {
    "BOOL", "BYTE*", "const BYTE*", "DWORD", "LONG", "UINT", "int", "unsigned int", "size_t", "HANDLE", "HKEY",
    "PHKEY", "HWND", "HMODULE", "HINSTANCE", "REGSAM", "WPARAM", "LPARAM", "LPVOID", "LPCVOID", "LPDWORD",
    "LPLONG", "LPBYTE", "LPBOOL", "PULONG", "LPSTR", "LPCSTR", "LPWSTR", "LPCWSTR", "LPMSG", "const MSG*",
    "const WNDCLASSW*", "LPSECURITY_ATTRIBUTES", "LPOVERLAPPED", "LPCRITICAL_SECTION", "PIP_ADAPTER_INFO",
    "void*", "const void*", "const char*", "LPSTARTUPINFOW", "LPPROCESS_INFORMATION",
}
CONVENTIONS = {"WINAPI": "stdcall", "WINAPIV": "cdecl", "__cdecl": "cdecl"}
DECLARATION = re.compile(r"\b(WINAPI|WINAPIV|__cdecl)\s+(\w+)\s*\(([^;{}]*?)\)\s*;")
SECTION = re.compile(r"^//\s*-+\s*Functions:\s*(\S+\.dll)", re.MULTILINE)

failures = []


def complain(message):
    failures.append(message)


def parameter_type(parameter):
    # The declared name is the last word; what precedes it is the type, spaces normalised.
    words = re.sub(r"\s*\*\s*", "* ", parameter).split()
    return " ".join(words[:-1]).replace("* ", "*").replace(" *", "*")


def argument_bytes(name, parameters):
    parameters = " ".join(parameters.split())
    if parameters in ("", "void"):
        return 0
    total = 0
    for parameter in parameters.split(","):
        parameter = parameter.strip()
        if parameter == "...":
            continue
        kind = parameter_type(parameter)
        if kind not in WORD_TYPES:
            complain("%s: cannot size the parameter %r (type %r)" % (name, parameter, kind))
        total += 4
    return total


def read_header(path):
    with open(path, encoding="utf-8") as header:
        text = header.read()
    sections = [(match.start(), match.group(1).lower()) for match in SECTION.finditer(text)]
    # Comments are blanked, not removed, so that an offset still tells the section.
    code = re.sub(r"//[^\n]*", lambda comment: " " * len(comment.group()), text)
    declared = {}
    for match in DECLARATION.finditer(code):
        convention, name, parameters = match.groups()
        dll = None
        for start, section_dll in sections:
            if start < match.start():
                dll = section_dll
        if name in declared:
            complain("%s declares %s twice" % (path, name))
        declared[name] = (dll, CONVENTIONS[convention], argument_bytes(name, parameters))
    return declared


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    entries = [entry for entry in read_list(argv[1], complain) if not entry.is_helper]
    declared = read_header(argv[2])
    for entry in entries:
        if entry.name not in declared:
            complain("%s: %s is not declared in %s" % (entry.where, entry.name, argv[2]))
            continue
        dll, convention, size = declared[entry.name]
        if dll != entry.dll:
            complain("%s: %s comes from %s, the header declares it under %s" % (entry.where, entry.name, entry.dll,
                                                                                  dll))
        if entry.convention == "cdecl":
            if convention != "cdecl":
                complain("%s: %s is cdecl on the list, %s in the header" % (entry.where, entry.name, convention))
        elif convention != "stdcall":
            complain("%s: %s is %s on the list, cdecl in the header" % (entry.where, entry.name, entry.convention))
        elif int(entry.convention[1:]) != size:
            complain("%s: %s is %s on the list; the header declares %d bytes of arguments"
                     % (entry.where, entry.name, entry.convention, size))
    listed = set(entry.name for entry in entries)
    for name in sorted(set(declared) - listed):
        complain("%s declares %s, which %s does not list" % (argv[2], name, argv[1]))
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print("%s declares the %d functions of %s, each in its convention" % (argv[2], len(entries), argv[1]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
