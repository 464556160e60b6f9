#!/usr/bin/env python3
"""libZN_WLanAPI.so from Python through the zn_wlanapi package, on a device folder of its own.

Usage: ctypes_exports.py PATH/TO/libZN_WLanAPI.so PATH/TO/znwlan_record_layout PATH/TO/zn-wlan

The second program is built from the C header and prints its records' layout; the package's
ctypes structures must match it field by field. Then the library is loaded with ZN_WLAN_DEVICE
naming a fresh handheld that zn-wlan device init made in a temporary folder, exports are called as a Python application would, and what
the folder's registry.reg holds afterwards is checked.
Ends with a line "N passed, N failed"; the exit status is 0 only when nothing failed.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bindings", "python"))
import zn_wlanapi  # noqa: E402
from zn_wlanapi import AddConfigInfo, ConfigNameList, CurrentApInfo, SecurityType, WlanResult  # noqa: E402


def registry_text(folder):
    with open(os.path.join(folder, "registry.reg"), "rb") as f:
        data = f.read()
    return data[2:].decode("utf-16-le") if data[:2] == b"\xff\xfe" else data.decode("utf-8")


def header_layout(program):
    """{record: size} and {(record, field): (offset, size)} as the C compiler laid them out."""
    records, fields = {}, {}
    for line in subprocess.run([program], check=True, capture_output=True, text=True).stdout.splitlines():
        kind, record, *rest = line.split()
        if kind == "record":
            records[record] = int(rest[0])
        else:
            fields[(record, rest[0])] = (int(rest[1]), int(rest[2]))
    return records, fields


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    results = []

    def check(name, condition, detail=""):
        results.append(condition)
        print(f"{'ok  ' if condition else 'FAIL'} {name}{'' if condition else ': ' + detail}")

    header_records, header_fields = header_layout(sys.argv[2])
    structures = {"CurrentApInfo": CurrentApInfo, "AddConfigInfo": AddConfigInfo, "ConfigNameList": ConfigNameList}
    check("the header's records are the package's", set(header_records) == set(structures), f"{sorted(header_records)}")
    ours = {(record, name): (getattr(structure, name).offset, getattr(structure, name).size)
            for record, structure in structures.items() for name, _ in structure._fields_}
    for record, structure in structures.items():
        check(f"ctypes.sizeof({record})", ctypes.sizeof(structure) == header_records.get(record),
              f"{ctypes.sizeof(structure)}, the header {header_records.get(record)}")
    differing = sorted(f"{r}.{f}" for r, f in set(ours) | set(header_fields) if ours.get((r, f)) != header_fields.get((r, f)))
    check(f"offset and size of each of the {len(header_fields)} fields", not differing, f"differing {differing}")

    temp = tempfile.mkdtemp(prefix="zn-wlan-python-")
    folder = os.path.join(temp, "handheld")
    # Only device init makes a handheld; the library refuses an empty folder.
    subprocess.run([sys.argv[3], "device", "init", folder], check=True, capture_output=True)
    try:
        os.environ["ZN_WLAN_DEVICE"] = folder  # read when the first export runs
        wlan = zn_wlanapi.Library(sys.argv[1])

        result, names = wlan.get_all_config_name()
        check("before Init the module gate is closed", (result, names) == (WlanResult.MODULE_NOT_SUPPORTED, []),
              f"{(result, names)}")
        check("Init opens the library", wlan.init() is True)

        set_result = wlan.set_power(7)
        got = wlan.get_power()
        check("set_power then get_power give the value back", (set_result, got) == (True, (True, 7)),
              f"{(set_result, got)}")

        # Numbers the C types cannot carry, or the calls do not take, are refused before the
        # call, as zn-wlan refuses them; ctypes alone would wrap them into their C type.
        out_of_range = [
            ("set_power(-1)", lambda: wlan.set_power(-1)),
            ("set_power(2**32 + 5)", lambda: wlan.set_power(2**32 + 5)),
            ("connect_ap with security_type 7", lambda: wlan.connect_ap("ZN-Guest", None, 7)),
            ("connect_ap with security_type 2**32", lambda: wlan.connect_ap("ZN-Guest", None, 2**32)),
            ("add_config with securityType 4", lambda: wlan.add_config("Range", AddConfigInfo(SSID="ZN-Guest",
                                                                                             securityType=4, useDHCP=1))),
            ("AddConfigInfo(useDHCP=2**32 + 1)", lambda: AddConfigInfo(useDHCP=2**32 + 1)),
            ("AddConfigInfo(securityType=-2**31 - 1)", lambda: AddConfigInfo(securityType=-2**31 - 1)),
        ]
        before_range = registry_text(folder)
        for label, call in out_of_range:
            try:
                answer = call()
                check(f"{label} raises ValueError", False, f"returned {answer!r}")
            except ValueError:
                check(f"{label} raises ValueError", True)
        check("the refused numbers changed nothing", (registry_text(folder), wlan.get_power()) == (before_range, (True, 7)),
              f"power {wlan.get_power()}")

        info = AddConfigInfo(SSID="ZN-Office", securityType=SecurityType.PSK_ALT, securityKey="correct horse battery",
                             useDHCP=0, IPv4addr="10.0.0.60", SubnetMask="255.255.255.0", Gateway="10.0.0.1",
                             DNS1="10.0.0.1")
        added = [wlan.add_config(name, info) for name in ("Python", "Späti")]
        check("add_config stores two profiles", added == [WlanResult.RADIO_SUCCESS] * 2, f"results {added}")
        again = wlan.add_config("Python", info)
        check("a refusal is a result: add_config of a name in use", again is WlanResult.RADIO_BAD_NAME, f"{again!r}")
        try:
            AddConfigInfo(IPv4addr="10.0.0.600000000")
            check("an address too long for its field raises ValueError", False, "no exception")
        except ValueError:
            check("an address too long for its field raises ValueError", True)

        count = ctypes.c_int32(-1)
        names = ConfigNameList()
        names.reserved = 0x5A5A5A5A
        listed = wlan.dll.ZNAPIWLAN_GetAllConfigName(ctypes.byref(count), ctypes.byref(names))
        found = [names.name(i) for i in range(max(count.value, 0))]
        check("ZNAPIWLAN_GetAllConfigName lists them and leaves the first word",
              (listed, found, names.reserved) == (0, ["Python", "Späti"], 0x5A5A5A5A),
              f"{(listed, found, hex(names.reserved))}")

        # The first switch from the ThirdPartyConfig settings to a profile needs a power
        # cycle and does not rebind; the second activation rebinds, so the static address holds.
        activated = [wlan.active_config("Python"), wlan.radio_reconnect(), wlan.active_config("Python")]
        check("active_config, radio_reconnect, active_config",
              activated == [WlanResult.RADIO_POWER_CYCLE_NEEDED, WlanResult.RADIO_SUCCESS, WlanResult.RADIO_SUCCESS],
              f"{activated}")
        check("get_current_config", wlan.get_current_config() == (WlanResult.RADIO_SUCCESS, 1, "Python"),
              f"{wlan.get_current_config()}")
        result, ap = wlan.get_current_ap_info()
        report = ap and (ap.status_text, ap.profile_name, ap.client_ip, ap.ap_mac, ap.ap_ip, ap.driver_values)
        check("get_current_ap_info on the fresh handheld's access point ZN-Office",
              (result, report) == (WlanResult.RADIO_SUCCESS, ("AUTHENTICATED", "Python", "10.0.0.60",
                                                              "00:17:9a:10:20:30", "10.0.0.1", (6, 54, -52.0, 78, 1, 0, 2))),
              f"{(result, report)}")

        reg = registry_text(folder)
        # The radio code keeps names in the code page; its registry layer widens each byte by
        # sign extension, so the ä (0xE4 in Windows-1252) is stored as U+FFE4.
        expected = ['"WLANPower"=dword:00000007', '"ConfigName"="Python"', '"ConfigName"="Sp\uffe4ti"',
                    '"IPv4addr"="10.0.0.60"', '"NumConfigs"=dword:00000002', '"IpAddress"="10.0.0.60"']
        missing = [line for line in expected if line not in reg]
        check("registry.reg in the device folder holds what the exports changed", not missing, f"missing {missing}")

        refused = wlan.connect_ap("ZN-Guest", "123456789", SecurityType.WEP)
        check("a refusal is a result: connect_ap with a WEP key of 9 digits",
              refused is WlanResult.RADIO_FAIL and zn_wlanapi.meaning(refused).startswith("the call failed"),
              f"{refused!r}")
    finally:
        shutil.rmtree(temp, ignore_errors=True)

    failed = results.count(False)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
