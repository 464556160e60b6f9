// The two backup files on "\Nand": the radio's whole configuration, and the static IPv4
// table. Plain byte images of the records, read back with exactly the layout written.
#include <cstring>

#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "api/module_gate.h"
#include "common/byte_image.h"
#include "common/debug_text.h"
#include "driver/global_settings.h"
#include "platform/platform.h"
#include "profiles/adapter_tcpip.h"
#include "profiles/static_ip_table.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/radio_config.h"

using namespace znwlan;

namespace {

const char16_t kSummitFile[] = u"\\Nand\\ZN_summit.cfg";
const char16_t kSummitTemporary[] = u"\\Nand\\ZN_summit.cfg.new";
const char16_t kStaticIpFile[] = u"\\Nand\\ZN_staticIP.cfg";
const char16_t kStaticIpTemporary[] = u"\\Nand\\ZN_staticIP.cfg.new";

constexpr int kProfiles = 20;
constexpr uint32_t kStaticRecordBytes = 393;  // an entry and the first 93 bytes of the next

// Everything the first file holds, in its order.
struct Configuration {
    GlobalSettings global;
    ThirdPartySettings thirdParty;
    int32_t count;
    RadioConfig profiles[kProfiles];
};

struct Part {
    void* data;
    uint32_t size;
};

constexpr uint32_t kSummitBytes = sizeof(GlobalSettings) + sizeof(ThirdPartySettings) + 4 + kProfiles * sizeof(RadioConfig);
static_assert(kSummitBytes == 12890, "the configuration file is 12,890 bytes");
static_assert(kStaticRecordBytes * kStaticIpEntries == 7860, "the static IP file is 7,860 bytes");

// Writes the parts under a temporary name, then puts the file in place of the old one, so
// that an export that fails part way leaves the earlier backup as it was.
bool WriteFileSafely(const char16_t* target, const char16_t* temporary, const Part* parts, int partCount) {
    platform::FileHandle file;
    if (!platform::FileCreate(temporary, &file)) return false;
    bool ok = true;
    for (int i = 0; i < partCount && ok; ++i) {
        uint32_t written = 0;
        ok = platform::FileWrite(file, parts[i].data, parts[i].size, &written) && written == parts[i].size;
    }
    ok = platform::FileClose(file) && ok;
    if (ok) ok = platform::FileReplace(temporary, target);
    if (!ok) platform::FileDelete(temporary);
    return ok;
}

// Reads up to size bytes; a file that ends early leaves the rest as it was (zero). False
// on a read error.
bool ReadPart(platform::FileHandle file, void* data, uint32_t size) {
    auto* bytes = static_cast<uint8_t*>(data);
    uint32_t done = 0;
    while (done < size) {
        uint32_t got = 0;
        if (!platform::FileRead(file, bytes + done, size - done, &got)) return false;
        if (got == 0) break;
        done += got;
    }
    return true;
}

int32_t Export() {
    Configuration configuration;
    std::memset(&configuration, 0, sizeof configuration);
    GetGlobalSettings(&configuration.global);
    ListRadioConfigs(configuration.profiles, &configuration.count);
    GetThirdPartySettings(&configuration.thirdParty);
    uint8_t count[4];
    StoreLe32(count, uint32_t(configuration.count));
    const Part summit[] = {{&configuration.global, sizeof configuration.global},
                           {&configuration.thirdParty, sizeof configuration.thirdParty},
                           {count, sizeof count},
                           {configuration.profiles, sizeof configuration.profiles}};
    if (!WriteFileSafely(kSummitFile, kSummitTemporary, summit, 4)) return RADIO_FAIL;

    // Each record carries the first 93 bytes of the entry after it, as the file always has.
    uint8_t staticIp[kStaticRecordBytes * kStaticIpEntries] = {};
    const StaticIpTable& table = CurrentStaticIpTable();
    for (int i = 0; i < kStaticIpEntries; ++i) {
        uint8_t* record = staticIp + kStaticRecordBytes * uint32_t(i);
        std::memcpy(record, &table[i], sizeof(StaticIpConfig));
        if (i + 1 < kStaticIpEntries)
            std::memcpy(record + sizeof(StaticIpConfig), &table[i + 1], kStaticRecordBytes - sizeof(StaticIpConfig));
    }
    const Part staticParts[] = {{staticIp, sizeof staticIp}};
    if (!WriteFileSafely(kStaticIpFile, kStaticIpTemporary, staticParts, 1)) return RADIO_FAIL;
    return RADIO_SUCCESS;
}

bool ReadConfiguration(Configuration& configuration) {
    platform::FileHandle file;
    if (!platform::FileOpenRead(kSummitFile, &file)) return false;
    uint8_t count[4] = {};
    const bool ok = ReadPart(file, &configuration.global, sizeof configuration.global) &&
                    ReadPart(file, &configuration.thirdParty, sizeof configuration.thirdParty) &&
                    ReadPart(file, count, sizeof count) &&
                    ReadPart(file, configuration.profiles, sizeof configuration.profiles);
    platform::FileClose(file);
    configuration.count = int32_t(LoadLe32(count));
    return ok;
}

bool ReadStaticIpTable() {
    platform::FileHandle file;
    if (!platform::FileOpenRead(kStaticIpFile, &file)) return false;
    ClearStaticIpTable();
    bool ok = true;
    for (int i = 0; i < kStaticIpEntries && ok; ++i) {
        uint8_t record[kStaticRecordBytes] = {};
        ok = ReadPart(file, record, sizeof record);
        if (!ok) break;
        StaticIpConfig entry;
        std::memcpy(&entry, record, sizeof entry);
        PutStaticIpEntry(i, entry);
        WLAN_SaveStaticIpConfig(entry);
    }
    platform::FileClose(file);
    return ok;
}

int32_t Import() {
    Configuration configuration;
    std::memset(&configuration, 0, sizeof configuration);
    if (!ReadConfiguration(configuration)) return RADIO_FAIL;
    RadioResult result = SetGlobalSettings(&configuration.global);
    if (result != RADIO_SUCCESS) return result;
    result = SetThirdPartySettings(&configuration.thirdParty);
    if (result != RADIO_SUCCESS) return result;
    result = ReplaceRadioConfigs(configuration.count, configuration.profiles);
    if (result != RADIO_SUCCESS) return result;
    WLAN_SyncStaticIpTable();
    if (!ReadStaticIpTable()) return RADIO_FAIL;
    DebugPrintParts(u"----> [ZNAPIWLAN_ConnectAP] \r\n");
    WLAN_RebindAdapter();
    return RADIO_SUCCESS;
}

}  // namespace

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_ExportConfig(void) {
    ExportCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    return Export();
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_ImportConfig(void) {
    ExportCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    return Import();
}
