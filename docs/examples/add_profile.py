#!/usr/bin/env python3
"""add_profile.py: adds the profile named on the command line, with a static IPv4 setting,
then lists the profiles and shows the connection. Needs bindings/python on PYTHONPATH."""
import sys

import zn_wlanapi
from zn_wlanapi import AddConfigInfo, SecurityType, WlanResult

if len(sys.argv) != 2:
    sys.exit("usage: add_profile.py PROFILE")
name = sys.argv[1]
info = AddConfigInfo(SSID="ZN-Office", securityType=SecurityType.PSK, securityKey="correct horse battery",
                     useDHCP=0, IPv4addr="10.0.0.50", SubnetMask="255.255.255.0", Gateway="10.0.0.1")
wlan = zn_wlanapi.Library()  # libZN_WLanAPI.so through the library path
wlan.init()
print(f"AddConfig {name}: {int(wlan.add_config(name, info))}")
print(f"ActiveConfig {name}: {int(wlan.active_config(name))}")

result, names = wlan.get_all_config_name()
if result == WlanResult.RADIO_SUCCESS:
    print(f"{len(names)} profile(s): {' '.join(names)}")

result, ap = wlan.get_current_ap_info()
if result == WlanResult.RADIO_SUCCESS:
    print(f"status {ap.status_text}, active profile {ap.profile_name}, address {ap.client_ip}")
wlan.close()
