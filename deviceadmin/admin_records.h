// What the administrator's interface reads out of the device, shared by its parts: one step on
// the session's handheld as an export is one, a folder's fault in the interface's words, and
// the credential blocks of a profile record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "deviceadmin/backup_layout.h"
#include "deviceadmin/device_admin.h"
#include "devicefolder/device_host.h"
#include "sim/device.h"

namespace deviceadmin {

// One step on the session's handheld, as an export is one: a folder that cannot be used now
// fails it, and the session keeps the fault. The session installed its host as the process's
// at Open, so the exports' bracket is the host's own; it also counts the step as this
// thread's export, so that a blocking call inside gives the folder up.
template <class Step>
bool OnDevice(devicefolder::DeviceHost& host, const Step& step) {
    if (!sim::StartExport()) return false;
    step(host.device());
    sim::FinishExport();
    return true;
}

// A folder's fault in the interface's words.
inline FolderFault FaultOf(devicefolder::FolderFault fault) {
    switch (fault) {
        case devicefolder::FolderFault::None: return FolderFault::None;
        case devicefolder::FolderFault::Unusable: return FolderFault::Unusable;
        case devicefolder::FolderFault::Busy: return FolderFault::Busy;
    }
    return FolderFault::Unusable;
}

// Save3's text: the pre-shared key, up to its terminator.
inline std::string BlockText(const uint8_t* block) {
    const char* text = reinterpret_cast<const char*>(block + backuplayout::kBlockDataAt);
    return std::string(text, strnlen(text, backuplayout::kBlockDataBytes));
}

// Save4's filled slots.
inline std::vector<WepKey> BlockWepKeys(const uint8_t* block) {
    std::vector<WepKey> keys;
    for (std::size_t slot = 0; slot < backuplayout::kWepSlots; ++slot) {
        const uint8_t* entry = block + backuplayout::kBlockDataAt + slot * backuplayout::kWepSlotBytes;
        if (entry[0] != 1 && entry[0] != 2) continue;
        const std::size_t length = entry[0] == 1 ? 5 : 13;
        keys.push_back({int(slot) + 1, entry[1] == 1,
                        std::vector<uint8_t>(entry + backuplayout::kWepKeyAt, entry + backuplayout::kWepKeyAt + length)});
    }
    return keys;
}

// The seven addresses of a static IPv4 setting, in the order of the table's values.
inline std::u16string* AddressOf(StaticSetting& setting, std::size_t field) {
    std::u16string* fields[] = {&setting.address, &setting.mask,  &setting.gateway, &setting.dns1,
                                &setting.dns2,    &setting.wins1, &setting.wins2};
    return fields[field];
}

}  // namespace deviceadmin
