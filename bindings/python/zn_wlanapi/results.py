"""The codes the exports return and the security codes they take."""
import enum
from typing import Union


class WlanResult(enum.IntEnum):
    """What a gated export returns: 0 for success, 80 while the library does not serve the
    fitted radio module, otherwise the radio code's reason."""

    RADIO_SUCCESS = 0
    RADIO_FAIL = 1
    RADIO_BAD_NAME = 2
    RADIO_BAD_CONFIG = 3
    RADIO_DELETE_REFUSED = 4
    RADIO_POWER_CYCLE_NEEDED = 5
    RADIO_BAD_PARAMETER = 6
    RADIO_EAP_IN_USE = 7
    RADIO_WRONG_WEP_TYPE = 8
    MODULE_NOT_SUPPORTED = 80


class SecurityType(enum.IntEnum):
    """The security code of connect_ap and of AddConfigInfo.securityType; zn-wlan's
    --security names each as in the comments (open, wep, wpa-psk, wpa2-psk)."""

    OPEN = 0  # open
    WEP = 1  # wep: the key is 10 or 26 hexadecimal digits
    PSK = 2  # wpa-psk: the radio stores it as WEPType 3
    PSK_ALT = 3  # wpa2-psk: the radio stores it as WEPType 5


_MEANINGS = {
    WlanResult.RADIO_SUCCESS: "done",
    WlanResult.RADIO_FAIL: "the call failed: a value or file could not be read or written, the list is full, "
                           "a required argument is missing, or the driver refused",
    WlanResult.RADIO_BAD_NAME: "no profile has that name, or the name is blank or already taken",
    WlanResult.RADIO_BAD_CONFIG: "the profile or settings do not pass their checks",
    WlanResult.RADIO_DELETE_REFUSED: "the active profile may not be deleted",
    WlanResult.RADIO_POWER_CYCLE_NEEDED: "the profile is active, but the radio must be power-cycled to apply the change",
    WlanResult.RADIO_BAD_PARAMETER: "a key slot, key kind or key text is out of range",
    WlanResult.RADIO_EAP_IN_USE: "the profile uses an EAP method, so a static key cannot be set",
    WlanResult.RADIO_WRONG_WEP_TYPE: "the key does not fit the profile's security type",
    WlanResult.MODULE_NOT_SUPPORTED: "the fitted radio module is not one this library serves",
}


def as_result(code: int) -> Union[WlanResult, int]:
    """The WlanResult of a code, or the plain int for a code the library does not document."""
    try:
        return WlanResult(code)
    except ValueError:
        return code


def meaning(result: int) -> str:
    """What a result means, in a sentence for a person."""
    return _MEANINGS.get(result, "the library returned a result it does not document")
