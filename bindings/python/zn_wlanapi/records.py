"""The library's three records as ctypes structures, laid out as ZN_WLanAPI.h lays them out,
and the conversions of their wide text.

Wide text is 16-bit UTF-16 in the platform's byte order (ctypes.c_wchar is 32 bits on Linux,
so the fields are arrays of c_uint16)."""
import ctypes
import sys
from typing import Any, List, Optional

WCHAR = ctypes.c_uint16
_CODEC = "utf-16-le" if sys.byteorder == "little" else "utf-16-be"


def wide(text: str, units: Optional[int] = None) -> "ctypes.Array[ctypes.c_uint16]":
    """text as a NUL-terminated WCHAR array of the given number of units (just long enough
    when None). Raises ValueError when the text and its NUL do not fit."""
    data = text.encode(_CODEC, "surrogatepass")
    count = len(data) // 2
    if units is None:
        units = count + 1
    if count >= units:
        raise ValueError(f"{text!r} is {count} UTF-16 units; the field holds at most {units - 1}")
    field = (WCHAR * units)()
    ctypes.memmove(field, data, len(data))
    return field


def text(field: "ctypes.Array[ctypes.c_uint16]") -> str:
    """The text of a WCHAR array, up to its first NUL."""
    data = bytes(field)
    for i in range(0, len(data), 2):
        if data[i:i + 2] == b"\0\0":
            data = data[:i]
            break
    return data.decode(_CODEC, "surrogatepass")


class _Record(ctypes.Structure):
    """A structure whose wide-text fields may be given as str to the constructor."""

    def __init__(self, **values: Any) -> None:
        super().__init__()
        for name, value in values.items():
            setattr(self, name, value)

    def __setattr__(self, name: str, value: Any) -> None:
        field = dict((f[0], f[1]) for f in self._fields_).get(name)
        if isinstance(value, str) and field is not None and getattr(field, "_type_", None) is WCHAR:
            value = wide(value, field._length_)
        if field is ctypes.c_int32 and isinstance(value, int) and not -2**31 <= value < 2**31:
            # ctypes keeps the low 32 bits of a number that does not fit, silently.
            raise ValueError(f"{name} is a 32-bit signed field; {value} does not fit it")
        super().__setattr__(name, value)

    def text(self, name: str) -> str:
        """The wide-text field name as str."""
        return text(getattr(self, name))


class CurrentApInfo(_Record):
    """One snapshot of the connection, 184 bytes. The library writes bytes 0 to 181; the
    double makes the record 8-aligned, hence two bytes of tail padding."""

    _fields_ = [
        ("driverValue1", ctypes.c_int32),
        ("driverValue2", ctypes.c_int32),
        ("driverValue3", ctypes.c_double),
        ("driverValue4", ctypes.c_int32),
        ("driverValue5", ctypes.c_int32),
        ("driverValue6", ctypes.c_int32),
        ("driverValue7", ctypes.c_int32),
        ("profileName", WCHAR * 33),
        ("statusText", WCHAR * 32),
        ("clientMac", ctypes.c_uint8 * 6),
        ("clientIp", ctypes.c_uint8 * 4),
        ("apMac", ctypes.c_uint8 * 6),
        ("apIp", ctypes.c_uint8 * 4),
    ]

    @property
    def status_text(self) -> str:
        """The radio state as text: "ASSOCIATED", "NOT_INSERTED", "ERROR:7" ..."""
        return self.text("statusText")

    @property
    def profile_name(self) -> str:
        return self.text("profileName")

    @property
    def driver_values(self) -> List[float]:
        """The seven values the radio driver reports, in order; the third is a float."""
        return (self.driverValue1, self.driverValue2, self.driverValue3, self.driverValue4, self.driverValue5,
                self.driverValue6, self.driverValue7)

    @property
    def client_mac(self) -> str:
        """"00:17:23:5a:01:02"."""
        return ":".join(f"{b:02x}" for b in self.clientMac)

    @property
    def client_ip(self) -> str:
        """"10.0.0.50"."""
        return ".".join(str(b) for b in self.clientIp)

    @property
    def ap_mac(self) -> str:
        return ":".join(f"{b:02x}" for b in self.apMac)

    @property
    def ap_ip(self) -> str:
        return ".".join(str(b) for b in self.apIp)


class AddConfigInfo(_Record):
    """Input of add_config, 368 bytes. The seven address texts are read only when useDHCP is
    0. Text fields take str: AddConfigInfo(SSID="ZN-Office", securityType=SecurityType.PSK,
    securityKey="...", useDHCP=1); a text too long for its field raises ValueError rather than
    being cut short."""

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


class ConfigNameList(_Record):
    """Output of get_all_config_name, 1,324 bytes: twenty name slots of 33 wide characters
    after a first word that the library never writes."""

    _fields_ = [("reserved", ctypes.c_int32), ("names", (WCHAR * 33) * 20)]

    def name(self, i: int) -> str:
        """The name in slot i."""
        return text(self.names[i])
