#!/usr/bin/env python3
"""A Python program on libZN_WLanAPI.so that stays running while `zn-wlan world` takes its
access point away and brings it back, changes its key and pulls the radio card: at each of
its next exports it sees the radio lose the association and find it again, with an address.

Usage: world_watch.py PATH/TO/libZN_WLanAPI.so PATH/TO/zn-wlan
Ends with a line "N passed, N failed"; the exit status is 0 only when nothing failed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bindings", "python"))
import zn_wlanapi  # noqa: E402
from zn_wlanapi import SecurityType, WlanResult  # noqa: E402

OFFICE_KEY = "correct horse battery"


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    library, zn_wlan = sys.argv[1], sys.argv[2]
    results = []

    def check(name, condition, detail=""):
        results.append(condition)
        print(f"{'ok  ' if condition else 'FAIL'} {name}{'' if condition else ': ' + detail}")

    top = tempfile.mkdtemp(prefix="zn-wlan-world-watch-")
    try:
        folder = os.path.join(top, "handheld")
        subprocess.run([zn_wlan, "device", "init", folder], check=True, capture_output=True)
        os.environ["ZN_WLAN_DEVICE"] = folder

        def world(*args):
            run = subprocess.run([zn_wlan, "--device", folder, "world", *args], capture_output=True, text=True)
            check("zn-wlan world " + " ".join(args), run.returncode == 0, run.stderr.strip())

        wlan = zn_wlanapi.Library(library)
        wlan.init()
        first = wlan.connect_ap("ZN-Office", OFFICE_KEY, SecurityType.PSK)
        # The first profile after the ThirdPartyConfig settings needs the radio cycled.
        if first == WlanResult.RADIO_POWER_CYCLE_NEEDED:
            wlan.radio_reconnect()
            first = wlan.active_config("ZN-Office")
        check("connect_ap ZN-Office", first == WlanResult.RADIO_SUCCESS, f"{first!r}")

        def sees(what, state, address):
            result, ap = wlan.get_current_ap_info()
            got = (ap.status_text, ap.client_ip) if ap else (f"result {result!r}", "")
            check(f"{what}: {state}, address {address}", got == (state, address), f"saw {got}")

        sees("connected", "AUTHENTICATED", "10.0.0.17")
        world("out-of-range", "ZN-Office")
        sees("its access point out of range", "NOT_ASSOCIATED", "0.0.0.0")
        sees("still away at the next export", "NOT_ASSOCIATED", "0.0.0.0")
        world("in-range", "ZN-Office")
        sees("back in range", "AUTHENTICATED", "10.0.0.17")
        world("change", "ZN-Office", "--key", "a brand new key")
        sees("its key changed", "ASSOCIATED", "0.0.0.0")
        world("change", "ZN-Office", "--key", OFFICE_KEY)
        sees("its key back", "AUTHENTICATED", "10.0.0.17")
        world("remove", "ZN-Office")
        sees("removed", "NOT_ASSOCIATED", "0.0.0.0")
        world("add", "ZN-Office", "--security", "psk", "--key", OFFICE_KEY, "--bssid", "00:17:9a:10:20:30",
              "--lease", "10.0.0.17")
        sees("added again", "AUTHENTICATED", "10.0.0.17")
        world("card", "pull")
        sees("card pulled", "NOT_INSERTED", "0.0.0.0")
        world("card", "insert")
        sees("card inserted", "AUTHENTICATED", "10.0.0.17")
        wlan.close()
    finally:
        shutil.rmtree(top, ignore_errors=True)
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
