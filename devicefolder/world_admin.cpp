/*
 * Reads and edits the device.json of a device folder while holding the folder, and reports a live
 * device's last join. ReadFolderWorld and ChangeFolderWorld both pass their work as a step to
 * UnderLock, which opens and enters the folder, runs the step and leaves. LastJoin touches no
 * folder and only reads the device it is given.
 */
#include "devicefolder/world_admin.h"

#include "devicefolder/atomic_file.h"

namespace devicefolder {
namespace {

constexpr const char* kWorldFile = "device.json";

// device.json as it stands; a folder without one has the default world.
bool ReadWorldFile(const std::filesystem::path& dir, DeviceWorld& world, std::string* error) {
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // goes on to the read, instead of passing for a folder with the default world.
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(dir / kWorldFile, missing))) {
        world = DeviceWorld{};
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(dir / kWorldFile, bytes, error)) return false;
    std::string why;
    if (ParseDeviceJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), world, &why))
        return true;
    if (error != nullptr) *error = (dir / kWorldFile).string() + ": " + why;
    return false;
}

// The span of one change: the folder locked and caught up with, then let go.
template <typename Step>
bool UnderLock(const std::filesystem::path& dir, std::string* error, FolderFault* fault, const Step& step) {
    auto folder = DeviceFolder::Open(dir, error, fault);
    if (!folder || !folder->enter(error, fault)) return false;
    const bool done = step();
    // Leaving happens even when the step failed. Its message goes to a separate string so that it
    // does not replace the step's own. A false result can therefore follow a step that has already
    // written device.json.
    std::string unsaved;
    const bool left = folder->leave(&unsaved, fault);
    if (!left && done && error != nullptr) *error = unsaved;
    return done && left;
}

}  // namespace

bool ReadFolderWorld(const std::filesystem::path& dir, DeviceWorld& world, std::string* error, FolderFault* fault) {
    return UnderLock(dir, error, fault, [&] { return ReadWorldFile(dir, world, error); });
}

bool ChangeFolderWorld(const std::filesystem::path& dir, const WorldEdit& edit, std::string* refusal,
                       std::string* error, FolderFault* fault) {
    // Cleared first, so that text found here after a false result comes from edit and not from an
    // earlier call.
    if (refusal != nullptr) refusal->clear();
    return UnderLock(dir, error, fault, [&] {
        DeviceWorld world;
        if (!ReadWorldFile(dir, world, error)) return false;
        // Taken before edit alters world in place. Both sides are formatted text, so a hand-spaced
        // file also counts as unchanged and keeps its layout.
        const std::string before = FormatDeviceJson(world);
        if (!edit(world, refusal)) return false;
        const std::string text = FormatDeviceJson(world);
        // Nothing changed (an access point already out of range): the file is left as it is.
        if (text == before) return true;
        return WriteFileAtomically(dir / kWorldFile, std::vector<uint8_t>(text.begin(), text.end()), error);
    });
}

JoinReport LastJoin(const sim::Device& device) {
    JoinReport report;
    report.outcome = device.world.outcome();
    report.ssid = device.world.soughtSsid();
    report.answering = device.world.answeringSecurity();
    return report;
}

}  // namespace devicefolder
