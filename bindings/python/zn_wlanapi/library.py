"""The sixteen exports of a loaded ZN_WLanAPI library, as Python functions.

A refusal is a result, as in the library: the twelve gated exports return a WlanResult (or
the plain int of a code the library does not document), the four others a bool. Only an
argument that a call cannot carry at all raises: a text too long for its field, or a number
outside what the call takes (ValueError), which ctypes would otherwise wrap into its C type."""
import ctypes
import os
from typing import List, Optional, Tuple, Union

from . import locate
from .records import WCHAR, AddConfigInfo, ConfigNameList, CurrentApInfo, text, wide
from .results import SecurityType, WlanResult, as_result

# A documented result, or the plain int of one the library does not document.
Result = Union[WlanResult, int]

_I32 = ctypes.c_int32
_U32 = ctypes.c_uint32
_WSTR = ctypes.POINTER(WCHAR)

# name: argument types; every export returns a signed 32-bit result.
_EXPORTS = {
    "ZNAPIWLAN_ActiveConfig": [_WSTR],
    "ZNAPIWLAN_AddConfig": [_WSTR, ctypes.POINTER(AddConfigInfo)],
    "ZNAPIWLAN_Close": [],
    "ZNAPIWLAN_ConnectAP": [_WSTR, _WSTR, _I32],
    "ZNAPIWLAN_DeleteConfig": [_WSTR],
    "ZNAPIWLAN_ExportConfig": [],
    "ZNAPIWLAN_GetAllConfigName": [ctypes.POINTER(_I32), ctypes.POINTER(ConfigNameList)],
    "ZNAPIWLAN_GetCurrentAPInfo": [ctypes.POINTER(CurrentApInfo)],
    "ZNAPIWLAN_GetCurrentConfig": [ctypes.POINTER(_I32), _WSTR],
    "ZNAPIWLAN_GetPower": [ctypes.POINTER(_U32)],
    "ZNAPIWLAN_ImportConfig": [],
    "ZNAPIWLAN_Init": [],
    "ZNAPIWLAN_RadioDisable": [],
    "ZNAPIWLAN_RadioEnable": [],
    "ZNAPIWLAN_RadioReconnect": [],
    "ZNAPIWLAN_SetPower": [_U32],
}


def _in_range(name: str, value: int, low: int, high: int) -> int:
    """value, when it is a whole number from low to high; ctypes would otherwise wrap it into
    the C type silently (-1 becoming 4294967295)."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} takes a whole number, not {type(value).__name__}")
    if not low <= value <= high:
        raise ValueError(f"{name} takes a whole number from {low} to {high}; {value} is out of range")
    return value


def _security(name: str, value: int) -> int:
    """A SecurityType code; the library would store any other as an open network."""
    _in_range(name, value, -2**31, 2**31 - 1)
    if value not in set(SecurityType):
        choices = ", ".join(f"{kind.value} ({kind.name})" for kind in SecurityType)
        raise ValueError(f"{name} takes a SecurityType: {choices}; {value} is none of them")
    return value


def default_name() -> str:
    """The name the platform's loader finds the library by."""
    return "ZN_WLanAPI.dll" if os.name == "nt" else "libZN_WLanAPI.so"


class Library:
    """A loaded ZN_WLanAPI. `dll` is the ctypes library with the sixteen exports declared,
    for calls the methods do not cover."""

    def __init__(self, path: Optional[str] = None) -> None:
        """Loads the library from path; without one from ZN_WLANAPI_LIBRARY, else the
        installed library, else the source tree's build (locate.LibraryNotFound names what
        was tried). `path` is what was loaded. On the host, which handheld it runs on is
        chosen at the first export: the device folder that ZN_WLAN_DEVICE names, else a
        default handheld in memory."""
        # The exports use the platform's standard calling convention: stdcall on Windows.
        loader = ctypes.WinDLL if os.name == "nt" else ctypes.CDLL
        if path:
            self.dll, self.path = loader(path), path
        else:
            self.dll, self.path = locate.load(loader)
        for name, argtypes in _EXPORTS.items():
            function = getattr(self.dll, name)
            function.argtypes = argtypes
            function.restype = _I32

    def init(self) -> bool:
        """Opens the module gate when the fitted radio module is served."""
        return self.dll.ZNAPIWLAN_Init() != 0

    def close(self) -> bool:
        return self.dll.ZNAPIWLAN_Close() != 0

    def set_power(self, value: int) -> bool:
        """Records the device's wireless power setting, 0 to 4294967295 (ValueError outside)."""
        return self.dll.ZNAPIWLAN_SetPower(_in_range("set_power's value", value, 0, 2**32 - 1)) != 0

    def get_power(self) -> Tuple[bool, Optional[int]]:
        """(True, the wireless power setting), or (False, None)."""
        value = _U32()
        ok = self.dll.ZNAPIWLAN_GetPower(ctypes.byref(value)) != 0
        return ok, value.value if ok else None

    def connect_ap(self, ssid: str, key: Optional[str], security_type: int) -> Result:
        """Stores a profile named after the SSID (or reuses the stored one), sets its key and
        makes it active. The key of an open network may be None."""
        if key is None and security_type in (SecurityType.WEP, SecurityType.PSK, SecurityType.PSK_ALT):
            raise ValueError("the library reads the key of this security type: it may not be None")
        security_type = _security("connect_ap's security_type", security_type)
        return as_result(self.dll.ZNAPIWLAN_ConnectAP(wide(ssid), None if key is None else wide(key), security_type))

    def add_config(self, profile_name: str, info: AddConfigInfo) -> Result:
        """Stores a profile with its IPv4 setting (an AddConfigInfo), without activating it.
        Its securityType is a SecurityType (ValueError otherwise)."""
        _security("AddConfigInfo.securityType", info.securityType)
        return as_result(self.dll.ZNAPIWLAN_AddConfig(wide(profile_name), ctypes.byref(info)))

    def active_config(self, profile_name: str) -> Result:
        """Makes a profile the active one, with its static IPv4 setting if it has one."""
        return as_result(self.dll.ZNAPIWLAN_ActiveConfig(wide(profile_name)))

    def delete_config(self, profile_name: str) -> Result:
        return as_result(self.dll.ZNAPIWLAN_DeleteConfig(wide(profile_name)))

    def get_current_config(self) -> Tuple[Result, Optional[int], Optional[str]]:
        """(result, index, name) of the active profile: index 1 to 20 and its name, or 0 and
        "ThirdPartyConfig"; index and name are None unless the call succeeded."""
        index, name = _I32(), (WCHAR * 33)()
        result = as_result(self.dll.ZNAPIWLAN_GetCurrentConfig(ctypes.byref(index), name))
        return (result, index.value, text(name)) if result == WlanResult.RADIO_SUCCESS else (result, None, None)

    def get_all_config_name(self) -> Tuple[Result, List[str]]:
        """(result, the profiles' names in list order); the list is empty unless the call
        succeeded."""
        count, names = _I32(), ConfigNameList()
        result = as_result(self.dll.ZNAPIWLAN_GetAllConfigName(ctypes.byref(count), ctypes.byref(names)))
        listed = min(max(count.value, 0), 20) if result == WlanResult.RADIO_SUCCESS else 0
        return result, [names.name(i) for i in range(listed)]

    def get_current_ap_info(self) -> Tuple[Result, Optional[CurrentApInfo]]:
        """(result, a CurrentApInfo snapshot of the connection, or None unless the call
        succeeded)."""
        info = CurrentApInfo()
        result = as_result(self.dll.ZNAPIWLAN_GetCurrentAPInfo(ctypes.byref(info)))
        return result, info if result == WlanResult.RADIO_SUCCESS else None

    def export_config(self) -> Result:
        """Saves the radio configuration and the IPv4 settings to the two backup files."""
        return as_result(self.dll.ZNAPIWLAN_ExportConfig())

    def import_config(self) -> Result:
        """Restores what export_config saved."""
        return as_result(self.dll.ZNAPIWLAN_ImportConfig())

    def radio_enable(self) -> Result:
        return as_result(self.dll.ZNAPIWLAN_RadioEnable())

    def radio_disable(self) -> Result:
        return as_result(self.dll.ZNAPIWLAN_RadioDisable())

    def radio_reconnect(self) -> Result:
        """Switches the radio off and on again."""
        return as_result(self.dll.ZNAPIWLAN_RadioReconnect())
