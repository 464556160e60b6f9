#include "profiles/static_ip_table.h"

#include <cstring>

#include "common/byte_image.h"
#include "common/count_of.h"
#include "common/shared_state.h"
#include "common/text_builder.h"
#include "common/wide_name.h"
#include "platform/platform.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/registry_access.h"

namespace znwlan {
namespace {

StaticIpTable table;
// The table is the process's, shared by every thread that calls the library. Each operation
// on it is one step, so that no thread reads an entry another is half-way through writing;
// the operations themselves run as they always have, one after another.
const platform::CriticalSection tableSection = platform::NewCriticalSection();

const char kStaticIpKey[] = "QARN\\StaticIP";
const std::size_t kPathUnits = 64;

void StaticKeyPath(int number, char (&path)[kPathUnits]) {
    TextBuilder(path, sizeof path).text(kStaticIpKey).text("\\Configs").number(number);
}
void RadioKeyPath(int number, char (&path)[kPathUnits]) {
    TextBuilder(path, sizeof path).text(kConfigsKey).text("\\Config").number(number, 2);
}

int ReadCount(const char* keyPath) {
    uint32_t count = 0;
    if (RegReadDword(keyPath, "NumConfigs", &count) != RADIO_SUCCESS) return 0;
    return ProfileCountOf(int32_t(count));
}

int StaticCount() { return ReadCount(kStaticIpKey); }

// A wide text read with room for the field and its terminator; an absent value or one
// that does not fit leaves the field as it was.
template <std::size_t N>
void ReadWide(platform::RegKey key, const char* name, WideChar (&field)[N]) {
    WideChar stored[N] = {};
    uint32_t size = sizeof stored;
    uint32_t type = 0;
    if (platform::RegQueryValue(key, WideName(name), &type, stored, &size) != platform::kSuccess) return;
    std::size_t units = size / sizeof(WideChar);
    if (units >= N) units = N - 1;
    std::memcpy(field, stored, units * sizeof(WideChar));
    std::memset(field + units, 0, (N - units) * sizeof(WideChar));
}

bool ReadDword(platform::RegKey key, const char* name, int32_t* value) {
    uint8_t word[4] = {0, 0, 0, 0};
    uint32_t size = sizeof word;
    uint32_t type = 0;
    if (platform::RegQueryValue(key, WideName(name), &type, word, &size) != platform::kSuccess) return false;
    *value = int32_t(LoadLe32(word));
    return true;
}

template <std::size_t N>
void WriteWide(platform::RegKey key, const char* name, const WideChar (&field)[N]) {
    std::size_t length = 0;
    while (length < N - 1 && field[length] != 0) ++length;
    WideChar text[N] = {};
    std::memcpy(text, field, length * sizeof(WideChar));
    platform::RegSetValue(key, WideName(name), platform::kRegSz, text, uint32_t((length + 1) * sizeof(WideChar)));
}

void WriteDword(platform::RegKey key, const char* name, int32_t value) {
    uint8_t word[4];
    StoreLe32(word, uint32_t(value));
    platform::RegSetValue(key, WideName(name), platform::kRegDword, word, sizeof word);
}

bool SameName(const WideChar* a, const WideChar* b) {
    std::size_t i = 0;
    for (; i < 33 && a[i] != 0 && a[i] == b[i]; ++i) {}
    return i == 33 || a[i] == b[i];
}

// The seven address strings, each under the value of its own name, in the order written.
struct AddressField {
    const char* name;
    WideChar (StaticIpConfig::*field)[16];
};
const AddressField kAddressFields[] = {
    {"IPv4addr", &StaticIpConfig::IPv4addr}, {"SubnetMask", &StaticIpConfig::SubnetMask},
    {"Gateway", &StaticIpConfig::Gateway},   {"DNS1", &StaticIpConfig::DNS1},
    {"DNS2", &StaticIpConfig::DNS2},         {"WINS1", &StaticIpConfig::WINS1},
    {"WINS2", &StaticIpConfig::WINS2},
};

bool AllAddressesEmpty(const StaticIpConfig& entry) {
    for (std::size_t i = 0; i < CountOf(kAddressFields); ++i)
        if ((entry.*kAddressFields[i].field)[0] != 0) return false;
    return true;
}

void ReadSettingInto(platform::RegKey key, StaticIpConfig& entry) {
    if (!ReadDword(key, "DHCPenable", &entry.DHCPenable)) entry.DHCPenable = 1;
    for (std::size_t i = 0; i < CountOf(kAddressFields); ++i)
        ReadWide(key, kAddressFields[i].name, entry.*kAddressFields[i].field);
    if (!ReadDword(key, "PROFILELIST", &entry.PROFILELIST)) entry.PROFILELIST = 0;
}

// Writes the ten values of static key number in their fixed order; a key that cannot be
// created is skipped.
void WriteStaticKey(int number, const StaticIpConfig& entry) {
    char path[kPathUnits];
    StaticKeyPath(number, path);
    platform::RegKey key;
    if (platform::RegCreateKey(WideName(path), &key) != platform::kSuccess) return;
    WriteWide(key, "Profilename", entry.Profilename);
    WriteDword(key, "DHCPenable", entry.DHCPenable);
    for (std::size_t i = 0; i < CountOf(kAddressFields); ++i)
        WriteWide(key, kAddressFields[i].name, entry.*kAddressFields[i].field);
    WriteDword(key, "PROFILELIST", entry.PROFILELIST);
    platform::RegCloseKey(key);
}

}  // namespace

void StaticIpProfileName(const char* storedName, WideChar (&name)[33]) {
    std::memset(name, 0, sizeof name);
    WidenText(storedName, name, 33);
}

void WLAN_SyncStaticIpTable() {
    SectionLock lock(tableSection);
    const int radioCount = ReadCount(kConfigsKey);
    const int staticCount = StaticCount();

    for (int i = 0; i < radioCount; ++i) {
        char radioPath[kPathUnits];
        RadioKeyPath(i + 1, radioPath);
        platform::RegKey radioKey;
        if (platform::RegOpenKey(WideName(radioPath), platform::KeyAccess::Query, &radioKey) != platform::kSuccess)
            break;
        WideChar configName[33] = {};
        ReadWide(radioKey, "ConfigName", configName);
        platform::RegCloseKey(radioKey);

        std::memset(&table[i], 0, sizeof(StaticIpConfig) * std::size_t(kStaticIpEntries - i));
        std::memcpy(table[i].Profilename, configName, sizeof configName);

        // Every matching key is read, so when several carry the name the last one wins.
        for (int j = 0; j < staticCount; ++j) {
            char staticPath[kPathUnits];
            StaticKeyPath(j + 1, staticPath);
            platform::RegKey staticKey;
            if (platform::RegOpenKey(WideName(staticPath), platform::KeyAccess::Query, &staticKey) != platform::kSuccess)
                break;
            WideChar name[33] = {};
            ReadWide(staticKey, "Profilename", name);
            if (SameName(name, configName)) ReadSettingInto(staticKey, table[i]);
            platform::RegCloseKey(staticKey);
        }
    }

    // NumConfigs follows the radio's count even when the loop above stopped early.
    platform::RegKey listKey;
    if (platform::RegCreateKey(WideName(kStaticIpKey), &listKey) == platform::kSuccess) {
        WriteDword(listKey, "NumConfigs", radioCount);
        platform::RegCloseKey(listKey);
    }

    // Keys numbered above the count stay in the registry; NumConfigs hides them.
    for (int i = 0; i < radioCount; ++i) {
        if (AllAddressesEmpty(table[i])) table[i].DHCPenable = 1;
        WriteStaticKey(i + 1, table[i]);
    }
}

bool WLAN_FindStaticIpConfig(const WideChar* profileName, StaticIpConfig* entry) {
    if (profileName == NULL || entry == NULL) return false;
    SectionLock lock(tableSection);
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
    SectionLock lock(tableSection);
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

void CopyStaticIpTable(StaticIpTable& copy) {
    SectionLock lock(tableSection);
    std::memcpy(copy, table, sizeof table);
}
void ClearStaticIpTable() {
    SectionLock lock(tableSection);
    std::memset(table, 0, sizeof table);
}
void RestoreStaticIpTable(const StaticIpTable& entries) {
    SectionLock lock(tableSection);
    const int count = StaticCount();
    // Each entry's key is that of the first synchronised profile of its name, found before the
    // table takes the backup's entries. An entry without a name (the zero records after the
    // last one) names no profile.
    int keyOf[kStaticIpEntries];
    for (int i = 0; i < kStaticIpEntries; ++i) {
        keyOf[i] = 0;
        if (entries[i].Profilename[0] == 0) continue;
        for (int j = 0; j < count && keyOf[i] == 0; ++j)
            if (SameName(table[j].Profilename, entries[i].Profilename)) keyOf[i] = j + 1;
    }
    std::memcpy(table, entries, sizeof table);
    for (int i = 0; i < kStaticIpEntries; ++i)
        if (keyOf[i] != 0) WriteStaticKey(keyOf[i], entries[i]);
}
void ResetStaticIpTableForLoad() { ClearStaticIpTable(); }

}  // namespace znwlan
