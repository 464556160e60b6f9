"""ZN_WLanAPI, the handheld's wireless LAN library, from Python through ctypes.

    import zn_wlanapi
    wlan = zn_wlanapi.Library()   # or Library("path/to/libZN_WLanAPI.so")
    wlan.init()
    result, names = wlan.get_all_config_name()

Library holds the sixteen exports (without a path it finds the library as locate says); records the three records as ctypes structures; results
the result and security codes.
"""
from ._version import __version__
from .library import Library, default_name
from .locate import LibraryNotFound
from .records import WCHAR, AddConfigInfo, ConfigNameList, CurrentApInfo, text, wide
from .results import SecurityType, WlanResult, as_result, meaning

__all__ = ["__version__", "Library", "LibraryNotFound", "default_name", "WCHAR", "AddConfigInfo", "ConfigNameList", "CurrentApInfo", "text", "wide",
           "SecurityType", "WlanResult", "as_result", "meaning"]
