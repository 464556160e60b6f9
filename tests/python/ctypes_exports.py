#!/usr/bin/env python3
"""libZN_WLanAPI.so from Python through ctypes, on a device folder of its own.

Usage: ctypes_exports.py PATH/TO/libZN_WLanAPI.so

Loads the library with ZN_WLAN_DEVICE naming a fresh temporary folder, calls exports as a
Python application would, and checks what the folder's registry.reg holds afterwards.
Ends with a line "N passed, N failed"; the exit status is 0 only when nothing failed.
"""
import ctypes
import os
import shutil
import sys
import tempfile

WCHAR = ctypes.c_uint16  # the library's wide text is UTF-16, 16 bits a unit


def wide(text, units):
    """A NUL-terminated UTF-16 field of the given number of units."""
    codes = list(text.encode("utf-16-le"))
    values = [codes[i] | codes[i + 1] << 8 for i in range(0, len(codes), 2)]
    if len(values) >= units:
        raise ValueError(f"{text!r} does not fit {units} units")
    return (WCHAR * units)(*values)


def text_of(field):
    units = []
    for unit in field:
        if unit == 0:
            break
        units.append(unit)
    return b"".join(u.to_bytes(2, "little") for u in units).decode("utf-16-le")


class AddConfigInfo(ctypes.Structure):
    _fields_ = [
        ("SSID", WCHAR * 34),
        ("securityType", ctypes.c_int32),
        ("securityKey", WCHAR * 34),
        ("useDHCP", ctypes.c_int32),
        ("IPv4addr", WCHAR * 16),
        ("SubnetMask", WCHAR * 16),
        ("Gateway", WCHAR * 16),
        ("DNS1", WCHAR * 16),
        ("DNS2", WCHAR * 16),
        ("WINS1", WCHAR * 16),
        ("WINS2", WCHAR * 16),
    ]


class ConfigNameList(ctypes.Structure):
    _fields_ = [("reserved", ctypes.c_int32), ("names", (WCHAR * 33) * 20)]


def registry_text(folder):
    with open(os.path.join(folder, "registry.reg"), "rb") as f:
        data = f.read()
    return data[2:].decode("utf-16-le") if data[:2] == b"\xff\xfe" else data.decode("utf-8")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    results = []

    def check(name, condition, detail=""):
        results.append(condition)
        print(f"{'ok  ' if condition else 'FAIL'} {name}{'' if condition else ': ' + detail}")

    assert ctypes.sizeof(AddConfigInfo) == 368 and ctypes.sizeof(ConfigNameList) == 1324
    temp = tempfile.mkdtemp(prefix="zn-wlan-python-")
    folder = os.path.join(temp, "handheld")
    os.mkdir(folder)  # an empty folder: the library makes a fresh handheld in it
    try:
        os.environ["ZN_WLAN_DEVICE"] = folder  # read when the first export runs
        lib = ctypes.CDLL(sys.argv[1])
        for name in ("ZNAPIWLAN_Init", "ZNAPIWLAN_SetPower", "ZNAPIWLAN_GetPower", "ZNAPIWLAN_AddConfig",
                     "ZNAPIWLAN_GetAllConfigName"):
            getattr(lib, name).restype = ctypes.c_int32
        lib.ZNAPIWLAN_SetPower.argtypes = [ctypes.c_uint32]
        lib.ZNAPIWLAN_GetPower.argtypes = [ctypes.POINTER(ctypes.c_uint32)]
        lib.ZNAPIWLAN_AddConfig.argtypes = [ctypes.POINTER(WCHAR), ctypes.POINTER(AddConfigInfo)]
        lib.ZNAPIWLAN_GetAllConfigName.argtypes = [ctypes.POINTER(ctypes.c_int32), ctypes.POINTER(ConfigNameList)]

        check("ZNAPIWLAN_Init opens the library", lib.ZNAPIWLAN_Init() == 1)

        power = ctypes.c_uint32(0)
        set_result = lib.ZNAPIWLAN_SetPower(7)
        get_result = lib.ZNAPIWLAN_GetPower(ctypes.byref(power))
        check("ZNAPIWLAN_SetPower then ZNAPIWLAN_GetPower give the value back",
              (set_result, get_result, power.value) == (1, 1, 7), f"{(set_result, get_result, power.value)}")

        info = AddConfigInfo()
        info.SSID = wide("ZN-Office", 34)
        info.securityType = 3  # WPA2 pre-shared key
        info.securityKey = wide("python passphrase", 34)
        info.useDHCP = 0
        info.IPv4addr = wide("10.0.0.60", 16)
        info.SubnetMask = wide("255.255.255.0", 16)
        info.Gateway = wide("10.0.0.1", 16)
        info.DNS1 = wide("10.0.0.1", 16)
        added = [lib.ZNAPIWLAN_AddConfig(wide(name, 33), ctypes.byref(info)) for name in ("Python", "Späti")]
        check("ZNAPIWLAN_AddConfig stores two profiles", added == [0, 0], f"results {added}")

        count = ctypes.c_int32(-1)
        names = ConfigNameList()
        names.reserved = 0x5A5A5A5A
        listed = lib.ZNAPIWLAN_GetAllConfigName(ctypes.byref(count), ctypes.byref(names))
        found = [text_of(names.names[i]) for i in range(max(count.value, 0))]
        check("ZNAPIWLAN_GetAllConfigName lists them and leaves the first word",
              (listed, found, names.reserved) == (0, ["Python", "Späti"], 0x5A5A5A5A),
              f"{(listed, found, hex(names.reserved))}")

        reg = registry_text(folder)
        # The radio code keeps names in the code page; its registry layer widens each byte by
        # sign extension, so the ä (0xE4 in Windows-1252) is stored as U+FFE4.
        expected = ['"WLANPower"=dword:00000007', '"ConfigName"="Python"', '"ConfigName"="Sp\uffe4ti"',
                    '"IPv4addr"="10.0.0.60"', '"NumConfigs"=dword:00000002']
        missing = [line for line in expected if line not in reg]
        check("registry.reg in the device folder holds what the exports changed", not missing, f"missing {missing}")
    finally:
        shutil.rmtree(temp, ignore_errors=True)

    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
