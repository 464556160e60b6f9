#include "profiles/adapter_tcpip.h"

#include <cstring>

#include "api/module_gate.h"
#include "common/byte_image.h"
#include "common/debug_text.h"
#include "common/wide_name.h"
#include "platform/platform.h"

namespace znwlan {
namespace {

// The NDIS control code that rebinds the adapters named in its input multi-string.
const uint32_t kNdisRebindAdapter = 0x17002E;
const std::size_t kMultiStringUnits = 1024;

template <std::size_t N>
std::size_t FieldLength(const WideChar (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return n;
}

template <std::size_t N>
void SetText(platform::RegKey key, const char* name, const WideChar (&field)[N]) {
    WideChar text[N + 1] = {};
    const std::size_t length = FieldLength(field);
    std::memcpy(text, field, length * sizeof(WideChar));
    platform::RegSetValue(key, WideName(name), platform::kRegSz, text, uint32_t((length + 1) * sizeof(WideChar)));
}

// The stack reads the list up to its double NUL; it has always been written with two more
// NULs than that, and the size stays as the stack has always seen it.
template <std::size_t N>
void SetPair(platform::RegKey key, const char* name, const WideChar (&first)[N], const WideChar (&second)[N]) {
    WideChar list[kMultiStringUnits] = {};
    const std::size_t a = FieldLength(first);
    const std::size_t b = FieldLength(second);
    std::memcpy(list, first, a * sizeof(WideChar));
    std::memcpy(list + a + 1, second, b * sizeof(WideChar));
    platform::RegSetValue(key, WideName(name), platform::kRegMultiSz, list, uint32_t(2 * (a + b + 5)));
}

void SetEnableDhcp(platform::RegKey key, int32_t enable) {
    uint8_t word[4];
    StoreLe32(word, uint32_t(enable));
    platform::RegSetValue(key, WideName("EnableDHCP"), platform::kRegDword, word, sizeof word);
}

// The adapter's TCP/IP key is the network stack's: it is opened, never created.
bool OpenAdapterKey(platform::RegKey* key) {
    const char* keyPath = ReadModuleKind() == 2 ? "Comm\\SDCSD30AG1\\Parms\\TcpIp" : "Comm\\SDCSD40N1\\Parms\\TcpIp";
    return platform::RegOpenKey(WideName(keyPath), platform::KeyAccess::All, key) == platform::kSuccess;
}

}  // namespace

const char* RadioAdapterName() { return ReadModuleKind() == 2 ? "SDCSD30AG1" : "SDCSD40N1"; }

void WLAN_IpConfigStaticSetting(const StaticIpConfig& entry) {
    platform::RegKey key;
    if (!OpenAdapterKey(&key)) return;
    SetEnableDhcp(key, entry.DHCPenable);
    SetText(key, "IpAddress", entry.IPv4addr);
    SetText(key, "SubnetMask", entry.SubnetMask);
    SetText(key, "DefaultGateway", entry.Gateway);
    WideChar address[17] = {};
    std::memcpy(address, entry.IPv4addr, FieldLength(entry.IPv4addr) * sizeof(WideChar));
    DebugPrintValue("---->[WLAN_IpConfigStaticSetting] staticIp : ", address, "\r\n");
    SetPair(key, "DNS", entry.DNS1, entry.DNS2);
    SetPair(key, "WINS", entry.WINS1, entry.WINS2);
    platform::RegCloseKey(key);
}

void WLAN_IpConfigDhcpSetting() {
    platform::RegKey key;
    if (!OpenAdapterKey(&key)) return;
    SetEnableDhcp(key, 1);
    platform::RegCloseKey(key);
}

void WLAN_RebindAdapter() {
    const char* adapter = RadioAdapterName();
    const std::size_t length = std::strlen(adapter);
    WideChar request[16] = {};  // the name, its NUL and the list's closing NUL
    for (std::size_t i = 0; i < length; ++i) request[i] = WideChar(adapter[i]);
    platform::DeviceHandle ndis;
    if (!platform::DeviceOpen(WideName("NDS0:"), platform::DeviceShare::ReadWrite,
                              platform::DeviceDisposition::OpenAlways, &ndis))
        return;
    uint32_t returned = 0;
    platform::DeviceControl(ndis, kNdisRebindAdapter, request, uint32_t((length + 2) * sizeof(WideChar)), NULL, 0,
                            &returned);
    platform::DeviceClose(ndis);
}

}  // namespace znwlan
