// What an administrator's tool changes of the world around a simulated handheld kept in a
// device folder, and what it may ask the radio about a failed join. The world is device.json
// (devicefolder/device_world.h); a program running on the folder sees a change at its next
// export: the radio loses its association when its access point leaves or changes, joins
// again when it comes back, and the driver is gone while the card is pulled.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "devicefolder/device_folder.h"
#include "devicefolder/device_world.h"

namespace devicefolder {

// device.json of dir, read under the folder's lock.
bool ReadFolderWorld(const std::filesystem::path& dir, DeviceWorld& world, std::string* error,
                     FolderFault* fault = nullptr);

// edit changes the world under the folder's lock, or returns false with *refusal saying why
// it will not; device.json is then left byte for byte. Otherwise device.json is rewritten at
// once (atomically). False with refusal empty: the folder could not be used (error says why).
using WorldEdit = std::function<bool(DeviceWorld& world, std::string* refusal)>;
bool ChangeFolderWorld(const std::filesystem::path& dir, const WorldEdit& edit, std::string* refusal,
                       std::string* error, FolderFault* fault = nullptr);

// How the radio's last attempt to join went, inside an export's span: the driver's own
// knowledge, beside the state the library reports.
struct JoinReport {
    sim::JoinOutcome outcome = sim::JoinOutcome::None;
    std::optional<std::string> ssid;         // what the applied profile looks for
    std::optional<sim::Security> answering;  // what the access point that answered asks for
};
JoinReport LastJoin(const sim::Device& device);

}  // namespace devicefolder
