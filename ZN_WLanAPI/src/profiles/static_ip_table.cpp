#include "profiles/static_ip_table.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/byte_image.h"
#include "platform/platform.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/registry_access.h"

namespace znwlan {
namespace {

StaticIpTable table{};
// The table is the process's, shared by every thread that calls the library. Each operation
// on it is one step, so that no thread reads an entry another is half-way through writing;
// the operations themselves run as they always have, one after another.
std::mutex tableMutex;

const char16_t kStaticIpKey[] = u"QARN\\StaticIP";
constexpr std::size_t kPathUnits = 64;

template <std::size_t N>
void FormatPath(char16_t (&path)[N], const char* format, int number) {
    char narrow[N];
    std::snprintf(narrow, sizeof narrow, format, number);
    std::size_t i = 0;
    for (; narrow[i] != 0 && i + 1 < N; ++i) path[i] = char16_t(narrow[i]);
    path[i] = 0;
}

void StaticKeyPath(int number, char16_t (&path)[kPathUnits]) { FormatPath(path, "QARN\\StaticIP\\Configs%d", number); }
void RadioKeyPath(int number, char16_t (&path)[kPathUnits]) {
    FormatPath(path, "Comm\\SDCCF10G1\\Parms\\Configs\\Config%02d", number);
}

int ReadCount(const char16_t* keyPath) {
    uint32_t count = 0;
    if (RegReadDword(keyPath, u"NumConfigs", &count) != RADIO_SUCCESS) return 0;
    return ProfileCountOf(int32_t(count));
}

int StaticCount() { return ReadCount(kStaticIpKey); }

// A wide text read with room for the field and its terminator; an absent value or one
// that does not fit leaves the field as it was.
template <std::size_t N>
void ReadWide(platform::RegKey key, const char16_t* name, char16_t (&field)[N]) {
    char16_t stored[N] = {};
    uint32_t size = sizeof stored;
    uint32_t type = 0;
    if (platform::RegQueryValue(key, name, &type, stored, &size) != platform::kSuccess) return;
    std::size_t units = size / sizeof(char16_t);
    if (units >= N) units = N - 1;
    std::memcpy(field, stored, units * sizeof(char16_t));
    std::memset(field + units, 0, (N - units) * sizeof(char16_t));
}

bool ReadDword(platform::RegKey key, const char16_t* name, int32_t* value) {
    uint8_t word[4] = {0, 0, 0, 0};
    uint32_t size = sizeof word;
    uint32_t type = 0;
    if (platform::RegQueryValue(key, name, &type, word, &size) != platform::kSuccess) return false;
    *value = int32_t(LoadLe32(word));
    return true;
}

template <std::size_t N>
void WriteWide(platform::RegKey key, const char16_t* name, const char16_t (&field)[N]) {
    std::size_t length = 0;
    while (length < N - 1 && field[length] != 0) ++length;
    char16_t text[N] = {};
    std::memcpy(text, field, length * sizeof(char16_t));
    platform::RegSetValue(key, name, platform::kRegSz, text, uint32_t((length + 1) * sizeof(char16_t)));
}

void WriteDword(platform::RegKey key, const char16_t* name, int32_t value) {
    uint8_t word[4];
    StoreLe32(word, uint32_t(value));
    platform::RegSetValue(key, name, platform::kRegDword, word, sizeof word);
}

bool SameName(const char16_t* a, const char16_t* b) {
    std::size_t i = 0;
    for (; i < 33 && a[i] != 0 && a[i] == b[i]; ++i) {}
    return i == 33 || a[i] == b[i];
}

// The seven address strings, each under the value of its own name, in the order written.
struct AddressField {
    const char16_t* name;
    char16_t (StaticIpConfig::*field)[16];
};
constexpr AddressField kAddressFields[] = {
    {u"IPv4addr", &StaticIpConfig::IPv4addr}, {u"SubnetMask", &StaticIpConfig::SubnetMask},
    {u"Gateway", &StaticIpConfig::Gateway},   {u"DNS1", &StaticIpConfig::DNS1},
    {u"DNS2", &StaticIpConfig::DNS2},         {u"WINS1", &StaticIpConfig::WINS1},
    {u"WINS2", &StaticIpConfig::WINS2},
};

bool AllAddressesEmpty(const StaticIpConfig& entry) {
    for (const AddressField& f : kAddressFields)
        if ((entry.*f.field)[0] != 0) return false;
    return true;
}

void ReadSettingInto(platform::RegKey key, StaticIpConfig& entry) {
    if (!ReadDword(key, u"DHCPenable", &entry.DHCPenable)) entry.DHCPenable = 1;
    for (const AddressField& f : kAddressFields) ReadWide(key, f.name, entry.*f.field);
    if (!ReadDword(key, u"PROFILELIST", &entry.PROFILELIST)) entry.PROFILELIST = 0;
}

// Writes the ten values of static key number in their fixed order; a key that cannot be
// created is skipped.
void WriteStaticKey(int number, const StaticIpConfig& entry) {
    char16_t path[kPathUnits];
    StaticKeyPath(number, path);
    platform::RegKey key;
    if (platform::RegCreateKey(path, &key) != platform::kSuccess) return;
    WriteWide(key, u"Profilename", entry.Profilename);
    WriteDword(key, u"DHCPenable", entry.DHCPenable);
    for (const AddressField& f : kAddressFields) WriteWide(key, f.name, entry.*f.field);
    WriteDword(key, u"PROFILELIST", entry.PROFILELIST);
    platform::RegCloseKey(key);
}

}  // namespace

void StaticIpProfileName(const char* storedName, char16_t (&name)[33]) {
    std::memset(name, 0, sizeof name);
    WidenText(storedName, name, 33);
}

void WLAN_SyncStaticIpTable() {
    std::lock_guard<std::mutex> lock(tableMutex);
    const int radioCount = ReadCount(kConfigsKey);
    const int staticCount = StaticCount();

    for (int i = 0; i < radioCount; ++i) {
        char16_t radioPath[kPathUnits];
        RadioKeyPath(i + 1, radioPath);
        platform::RegKey radioKey;
        if (platform::RegOpenKey(radioPath, platform::KeyAccess::Query, &radioKey) != platform::kSuccess) break;
        char16_t configName[33] = {};
        ReadWide(radioKey, u"ConfigName", configName);
        platform::RegCloseKey(radioKey);

        std::memset(&table[i], 0, sizeof(StaticIpConfig) * std::size_t(kStaticIpEntries - i));
        std::memcpy(table[i].Profilename, configName, sizeof configName);

        // Every matching key is read, so when several carry the name the last one wins.
        for (int j = 0; j < staticCount; ++j) {
            char16_t staticPath[kPathUnits];
            StaticKeyPath(j + 1, staticPath);
            platform::RegKey staticKey;
            if (platform::RegOpenKey(staticPath, platform::KeyAccess::Query, &staticKey) != platform::kSuccess) break;
            char16_t name[33] = {};
            ReadWide(staticKey, u"Profilename", name);
            if (SameName(name, configName)) ReadSettingInto(staticKey, table[i]);
            platform::RegCloseKey(staticKey);
        }
    }

    // NumConfigs follows the radio's count even when the loop above stopped early.
    platform::RegKey listKey;
    if (platform::RegCreateKey(kStaticIpKey, &listKey) == platform::kSuccess) {
        WriteDword(listKey, u"NumConfigs", radioCount);
        platform::RegCloseKey(listKey);
    }

    // Keys numbered above the count stay in the registry; NumConfigs hides them.
    for (int i = 0; i < radioCount; ++i) {
        if (AllAddressesEmpty(table[i])) table[i].DHCPenable = 1;
        WriteStaticKey(i + 1, table[i]);
    }
}

bool WLAN_FindStaticIpConfig(const char16_t* profileName, StaticIpConfig* entry) {
    if (profileName == nullptr || entry == nullptr) return false;
    std::lock_guard<std::mutex> lock(tableMutex);
    const int count = StaticCount();
    for (int i = 0; i < count; ++i) {
        if (SameName(table[i].Profilename, profileName)) {
            *entry = table[i];
            return true;
        }
    }
    return false;
}

bool WLAN_SaveStaticIpConfig(const StaticIpConfig& entry) {
    std::lock_guard<std::mutex> lock(tableMutex);
    const int count = StaticCount();
    for (int i = 0; i < count; ++i) {
        if (SameName(table[i].Profilename, entry.Profilename)) {
            table[i] = entry;
            WriteStaticKey(i + 1, entry);
            return true;
        }
    }
    return false;
}

std::array<StaticIpConfig, kStaticIpEntries> CopyOfStaticIpTable() {
    std::lock_guard<std::mutex> lock(tableMutex);
    std::array<StaticIpConfig, kStaticIpEntries> copy;
    std::memcpy(copy.data(), table, sizeof table);
    return copy;
}
void ClearStaticIpTable() {
    std::lock_guard<std::mutex> lock(tableMutex);
    std::memset(table, 0, sizeof table);
}
void PutStaticIpEntry(int index, const StaticIpConfig& entry) {
    std::lock_guard<std::mutex> lock(tableMutex);
    if (index >= 0 && index < kStaticIpEntries) table[index] = entry;
}
void ResetStaticIpTableForLoad() { ClearStaticIpTable(); }

}  // namespace znwlan
