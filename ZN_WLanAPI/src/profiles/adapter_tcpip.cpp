#include "profiles/adapter_tcpip.h"

#include <cstring>
#include <string>

#include "api/module_gate.h"
#include "common/byte_image.h"
#include "common/debug_text.h"
#include "platform/platform.h"

namespace znwlan {
namespace {

// The NDIS control code that rebinds the adapters named in its input multi-string.
constexpr uint32_t kNdisRebindAdapter = 0x17002E;
constexpr std::size_t kMultiStringUnits = 1024;

template <std::size_t N>
std::size_t FieldLength(const char16_t (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return n;
}

template <std::size_t N>
void SetText(platform::RegKey key, const char16_t* name, const char16_t (&field)[N]) {
    char16_t text[N + 1] = {};
    const std::size_t length = FieldLength(field);
    std::memcpy(text, field, length * sizeof(char16_t));
    platform::RegSetValue(key, name, platform::kRegSz, text, uint32_t((length + 1) * sizeof(char16_t)));
}

// The stack reads the list up to its double NUL; it has always been written with two more
// NULs than that, and the size stays as the stack has always seen it.
template <std::size_t N>
void SetPair(platform::RegKey key, const char16_t* name, const char16_t (&first)[N], const char16_t (&second)[N]) {
    char16_t list[kMultiStringUnits] = {};
    const std::size_t a = FieldLength(first);
    const std::size_t b = FieldLength(second);
    std::memcpy(list, first, a * sizeof(char16_t));
    std::memcpy(list + a + 1, second, b * sizeof(char16_t));
    platform::RegSetValue(key, name, platform::kRegMultiSz, list, uint32_t(2 * (a + b + 5)));
}

}  // namespace

const char16_t* RadioAdapterName() { return ReadModuleKind() == 2 ? u"SDCSD30AG1" : u"SDCSD40N1"; }

void WLAN_IpConfigStaticSetting(const StaticIpConfig& entry) {
    const char16_t* keyPath = ReadModuleKind() == 2 ? u"Comm\\SDCSD30AG1\\Parms\\TcpIp" : u"Comm\\SDCSD40N1\\Parms\\TcpIp";
    platform::RegKey key;
    if (platform::RegOpenKey(keyPath, platform::KeyAccess::All, &key) != platform::kSuccess) return;
    uint8_t word[4];
    StoreLe32(word, uint32_t(entry.DHCPenable));
    platform::RegSetValue(key, u"EnableDHCP", platform::kRegDword, word, sizeof word);
    SetText(key, u"IpAddress", entry.IPv4addr);
    SetText(key, u"SubnetMask", entry.SubnetMask);
    SetText(key, u"DefaultGateway", entry.Gateway);
    char16_t address[17] = {};
    std::memcpy(address, entry.IPv4addr, FieldLength(entry.IPv4addr) * sizeof(char16_t));
    DebugPrintParts(u"---->[WLAN_IpConfigStaticSetting] staticIp : ", address, u"\r\n");
    SetPair(key, u"DNS", entry.DNS1, entry.DNS2);
    SetPair(key, u"WINS", entry.WINS1, entry.WINS2);
    platform::RegCloseKey(key);
}

void WLAN_RebindAdapter() {
    const char16_t* adapter = RadioAdapterName();
    const std::size_t length = std::char_traits<char16_t>::length(adapter);
    char16_t request[16] = {};  // the name, its NUL and the list's closing NUL
    std::memcpy(request, adapter, length * sizeof(char16_t));
    platform::DeviceHandle ndis;
    if (!platform::DeviceOpen(u"NDS0:", platform::DeviceShare::ReadWrite, platform::DeviceDisposition::OpenAlways,
                              &ndis))
        return;
    uint32_t returned = 0;
    platform::DeviceControl(ndis, kNdisRebindAdapter, request, uint32_t((length + 2) * sizeof(char16_t)), nullptr, 0,
                            &returned);
    platform::DeviceClose(ndis);
}

}  // namespace znwlan
