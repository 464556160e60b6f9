// The two backup files on "\Nand": the radio's whole configuration, and the static IPv4
// table. Plain byte images of the records, read back with exactly the layout written.
#include <cstring>

#include "ZN_WLanAPI.h"
#include "api/export_call.h"
#include "api/module_gate.h"
#include "common/byte_image.h"
#include "common/compile_check.h"
#include "common/debug_text.h"
#include "common/heap_record.h"
#include "common/wide_name.h"
#include "driver/global_settings.h"
#include "platform/platform.h"
#include "profiles/adapter_tcpip.h"
#include "profiles/static_ip_table.h"
#include "radiocfg/profile_list.h"
#include "radiocfg/radio_config.h"

using namespace znwlan;

namespace {

const char kSummitFile[] = "\\Nand\\ZN_summit.cfg";
const char kSummitTemporary[] = "\\Nand\\ZN_summit.cfg.new";
const char kStaticIpFile[] = "\\Nand\\ZN_staticIP.cfg";
const char kStaticIpTemporary[] = "\\Nand\\ZN_staticIP.cfg.new";

const int kProfiles = 20;
const uint32_t kStaticRecordBytes = 393;  // an entry and the first 93 bytes of the next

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

const uint32_t kSummitBytes = sizeof(GlobalSettings) + sizeof(ThirdPartySettings) + 4 + kProfiles * sizeof(RadioConfig);
ZNWLAN_COMPILE_CHECK(kSummitBytes == 12890, configuration_file_is_12890_bytes);
ZNWLAN_COMPILE_CHECK(kStaticRecordBytes * kStaticIpEntries == 7860, static_ip_file_is_7860_bytes);

// One new backup file: written in full under its temporary name, then put in place.
struct NewFile {
    const char* target;
    const char* temporary;
    const Part* parts;
    int partCount;
};

// Import takes the two files as one backup, and the pair must survive a power loss or a
// killed program at any step of its replace. So both new files are written in full under
// their temporary names first, then this marker, which says that both are complete; only then
// do they take the places of the old ones, and the marker goes last. An export or import that
// finds the marker finishes the replace; one that finds temporaries without it removes them,
// and the old pair stands as it was. Windows CE has no replace in one step (see FileReplace),
// which this covers too: a target deleted whose temporary has not yet taken its name is put
// in place from the temporary.
const char kReplaceMarker[] = "\\Nand\\ZN_backup.commit";
const char kMarkerText[] = "ZN_summit.cfg.new and ZN_staticIP.cfg.new complete\r\n";
const uint32_t kMarkerBytes = sizeof kMarkerText - 1;

bool Exists(const char* path) {
    platform::FileHandle handle;
    if (!platform::FileOpenRead(WideName(path), &handle)) return false;
    platform::FileClose(handle);
    return true;
}

// Done when the file is gone, whether or not it was there; a folder of that name is not the
// library's and stays (the file it stands for cannot be made).
bool Remove(const char* path) { return platform::FileDelete(WideName(path)) || !Exists(path); }

// Writes the parts under the temporary name; a file that cannot be written in full is not
// left behind.
bool WriteTemporary(const NewFile& file) {
    platform::FileHandle handle;
    if (!platform::FileCreate(WideName(file.temporary), &handle)) return false;
    bool ok = true;
    for (int i = 0; i < file.partCount && ok; ++i) {
        uint32_t written = 0;
        ok = platform::FileWrite(handle, file.parts[i].data, file.parts[i].size, &written) &&
             written == file.parts[i].size;
    }
    ok = platform::FileClose(handle) && ok;
    if (!ok) Remove(file.temporary);
    return ok;
}

// A marker cut short by a power loss is no marker.
bool MarkerComplete() {
    platform::FileHandle handle;
    if (!platform::FileOpenRead(WideName(kReplaceMarker), &handle)) return false;
    char text[kMarkerBytes + 1];
    uint32_t got = 0;
    const bool read = platform::FileRead(handle, text, sizeof text, &got);
    platform::FileClose(handle);
    return read && got == kMarkerBytes && std::memcmp(text, kMarkerText, kMarkerBytes) == 0;
}

bool WriteMarker() {
    const Part text = {const_cast<char*>(kMarkerText), kMarkerBytes};
    const NewFile marker = {kReplaceMarker, kReplaceMarker, &text, 1};
    return WriteTemporary(marker);
}

// The marker goes before the temporaries: a marker left beside the next export's
// half-written files would put them in place.
bool UndoReplace() {
    return Remove(kReplaceMarker) && Remove(kSummitTemporary) && Remove(kStaticIpTemporary);
}

bool FinishReplace() {
    if (Exists(kSummitTemporary) && !platform::FileReplace(WideName(kSummitTemporary), WideName(kSummitFile)))
        return false;
    if (Exists(kStaticIpTemporary) && !platform::FileReplace(WideName(kStaticIpTemporary), WideName(kStaticIpFile)))
        return false;
    return Remove(kReplaceMarker);
}

// What an earlier export left half done is finished or undone before the pair is read or
// written again. False: the pair cannot be made whole now (a file held open elsewhere).
bool MakePairWhole() { return MarkerComplete() ? FinishReplace() : UndoReplace(); }

bool WritePair(const NewFile& first, const NewFile& second) {
    if (!WriteTemporary(first)) return false;
    if (!WriteTemporary(second) || !WriteMarker()) {
        UndoReplace();
        return false;
    }
    if (!platform::FileReplace(WideName(first.temporary), WideName(first.target))) {
        // Nothing replaced yet: the old pair stands. A target already gone (the first step of
        // CE's replace) is put in place by the next export or import instead.
        if (Exists(first.target)) UndoReplace();
        return false;
    }
    // From here on the marker stays when a step fails: the next export or import finishes.
    if (!platform::FileReplace(WideName(second.temporary), WideName(second.target))) return false;
    Remove(kReplaceMarker);  // the pair is in place; a marker left is removed next time
    return true;
}

// Reads up to size bytes into data and reports how many there were; a file that ends early
// leaves the rest as it was (zero). False on a read error.
bool ReadPart(platform::FileHandle file, void* data, uint32_t size, uint32_t* done) {
    uint8_t* bytes = static_cast<uint8_t*>(data);
    *done = 0;
    while (*done < size) {
        uint32_t got = 0;
        if (!platform::FileRead(file, bytes + *done, size - *done, &got)) return false;
        if (got == 0) break;
        *done += got;
    }
    return true;
}

bool ReadPart(platform::FileHandle file, void* data, uint32_t size) {
    uint32_t done = 0;
    return ReadPart(file, data, size, &done);
}

// The working records of an export: the first file as it will be written, and the second.
struct ExportRecords {
    Configuration configuration;
    StaticIpTable table;
    uint8_t staticIp[kStaticRecordBytes * kStaticIpEntries];
};

int32_t Export() {
    HeapRecord<ExportRecords> records;
    if (!records.allocated()) return RADIO_FAIL;
    if (!MakePairWhole()) return RADIO_FAIL;
    Configuration& configuration = records->configuration;
    GetGlobalSettings(&configuration.global);
    ListRadioConfigs(configuration.profiles, &configuration.count);
    GetThirdPartySettings(&configuration.thirdParty);
    uint8_t count[4];
    StoreLe32(count, uint32_t(configuration.count));
    const Part summit[] = {{&configuration.global, sizeof configuration.global},
                           {&configuration.thirdParty, sizeof configuration.thirdParty},
                           {count, sizeof count},
                           {configuration.profiles, sizeof configuration.profiles}};

    // Each record carries the first 93 bytes of the entry after it, as the file always has.
    StaticIpTable& table = records->table;
    CopyStaticIpTable(table);
    for (int i = 0; i < kStaticIpEntries; ++i) {
        uint8_t* record = records->staticIp + kStaticRecordBytes * uint32_t(i);
        std::memcpy(record, &table[i], sizeof(StaticIpConfig));
        if (i + 1 < kStaticIpEntries)
            std::memcpy(record + sizeof(StaticIpConfig), &table[i + 1], kStaticRecordBytes - sizeof(StaticIpConfig));
    }
    const Part staticParts[] = {{records->staticIp, sizeof records->staticIp}};
    const NewFile summitFile = {kSummitFile, kSummitTemporary, summit, 4};
    const NewFile staticIpFile = {kStaticIpFile, kStaticIpTemporary, staticParts, 1};
    if (!WritePair(summitFile, staticIpFile)) return RADIO_FAIL;
    return RADIO_SUCCESS;
}

bool ReadConfiguration(Configuration& configuration) {
    platform::FileHandle file;
    if (!platform::FileOpenRead(WideName(kSummitFile), &file)) return false;
    uint8_t count[4] = {};
    const bool ok = ReadPart(file, &configuration.global, sizeof configuration.global) &&
                    ReadPart(file, &configuration.thirdParty, sizeof configuration.thirdParty) &&
                    ReadPart(file, count, sizeof count) &&
                    ReadPart(file, configuration.profiles, sizeof configuration.profiles);
    platform::FileClose(file);
    configuration.count = int32_t(LoadLe32(count));
    return ok;
}

// The working records of an import: both files as read.
struct ImportRecords {
    Configuration configuration;
    StaticIpTable entries;
    uint8_t staticIp[kStaticRecordBytes * kStaticIpEntries];
};

// The whole file is read before the table changes: a file that does not hold all 20
// records is damaged, and the settings it lacks must not give way to the zeros after its end.
bool ReadStaticIpTable(ImportRecords& records) {
    platform::FileHandle file;
    if (!platform::FileOpenRead(WideName(kStaticIpFile), &file)) return false;
    uint32_t got = 0;
    const bool read = ReadPart(file, records.staticIp, sizeof records.staticIp, &got);
    platform::FileClose(file);
    if (!read || got != sizeof records.staticIp) return false;
    for (int i = 0; i < kStaticIpEntries; ++i)
        std::memcpy(&records.entries[i], records.staticIp + kStaticRecordBytes * uint32_t(i), sizeof records.entries[i]);
    RestoreStaticIpTable(records.entries);
    return true;
}

int32_t Import() {
    HeapRecord<ImportRecords> records;
    if (!records.allocated()) return RADIO_FAIL;
    if (!MakePairWhole()) return RADIO_FAIL;
    Configuration& configuration = records->configuration;
    if (!ReadConfiguration(configuration)) return RADIO_FAIL;
    RadioResult result = SetGlobalSettings(&configuration.global);
    if (result != RADIO_SUCCESS) return result;
    result = SetThirdPartySettings(&configuration.thirdParty);
    if (result != RADIO_SUCCESS) return result;
    result = ReplaceRadioConfigs(configuration.count, configuration.profiles);
    if (result != RADIO_SUCCESS) return result;
    WLAN_SyncStaticIpTable();
    if (!ReadStaticIpTable(*records)) return RADIO_FAIL;
    DebugPrintLine("----> [ZNAPIWLAN_ConnectAP] \r\n");
    WLAN_RebindAdapter();
    return RADIO_SUCCESS;
}

}  // namespace

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_ExportConfig(void) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    return Export();
}

extern "C" int32_t ZNWLAN_CALL ZNAPIWLAN_ImportConfig(void) {
    ProfileChangeCall call;
    if (!call.deviceReady()) return RADIO_FAIL;
    if (!ModuleGateOpen()) return MODULE_NOT_SUPPORTED;
    if (!call.lockProfiles()) return RADIO_FAIL;
    return Import();
}
