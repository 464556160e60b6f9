// The administrator's interface to the world around the handheld: device.json read and changed
// under the folder's lock, and how the radio's last join went as its driver knows it.
#include "deviceadmin/admin_records.h"
#include "devicefolder/atomic_file.h"
#include "devicefolder/device_folder.h"
#include "devicefolder/device_world.h"

namespace deviceadmin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWorldFile = "device.json";

// The kinds in both directions, each a switch of its own, so that a kind added on either side
// and not here stops the build.
Security FromDevice(sim::Security security) {
    // No default case here, so a compiler that checks switches for completeness can point at a
    // kind left out.
    switch (security) {
        case sim::Security::Open: return Security::Open;
        case sim::Security::Wep: return Security::Wep;
        case sim::Security::Psk: return Security::Psk;
        case sim::Security::WpaPsk: return Security::WpaPsk;
        case sim::Security::Wpa2Psk: return Security::Wpa2Psk;
    }
    // Each named kind has returned by now, so only a number outside the enumeration gets here, and
    // it reads as Open.
    return Security::Open;
}

sim::Security ToDevice(Security security) {
    switch (security) {
        case Security::Open: return sim::Security::Open;
        case Security::Wep: return sim::Security::Wep;
        case Security::Psk: return sim::Security::Psk;
        case Security::WpaPsk: return sim::Security::WpaPsk;
        case Security::Wpa2Psk: return sim::Security::Wpa2Psk;
    }
    return sim::Security::Open;
}

// Outcomes go one way only: lastJoin reports what the driver holds, and nothing here hands an
// outcome back to the device.
JoinOutcome FromDevice(sim::JoinOutcome outcome) {
    switch (outcome) {
        case sim::JoinOutcome::None: return JoinOutcome::None;
        case sim::JoinOutcome::Joined: return JoinOutcome::Joined;
        case sim::JoinOutcome::NoAccessPoint: return JoinOutcome::NoAccessPoint;
        case sim::JoinOutcome::SecurityMismatch: return JoinOutcome::SecurityMismatch;
        case sim::JoinOutcome::AuthenticationFailed: return JoinOutcome::AuthenticationFailed;
        case sim::JoinOutcome::NotAuthenticated: return JoinOutcome::NotAuthenticated;
        case sim::JoinOutcome::CardOut: return JoinOutcome::CardOut;
    }
    return JoinOutcome::None;
}

// The braces fill AccessPoint by position, so this list must keep the order in which its members
// are declared.
AccessPoint FromDevice(const sim::AccessPoint& ap) {
    return {ap.ssid, FromDevice(ap.security), ap.key, ap.mac, ap.ip, ap.leaseAddress, ap.dhcp, ap.inRange};
}

// Starts from a default access point and copies field by field. A field missing here or in
// FromDevice falls back to its default whenever ChangeFolderWorld writes the world, because Apply
// rebuilds each access point through this function.
sim::AccessPoint ToDevice(const AccessPoint& ap) {
    sim::AccessPoint device;
    device.ssid = ap.ssid;
    device.security = ToDevice(ap.security);
    device.key = ap.key;
    device.mac = ap.mac;
    device.ip = ap.ip;
    device.leaseAddress = ap.leaseAddress;
    device.dhcp = ap.dhcp;
    device.inRange = ap.inRange;
    return device;
}

World Seen(const devicefolder::DeviceWorld& world) {
    World seen;
    seen.cardIn = world.radioDriverPresent;
    for (const sim::AccessPoint& ap : world.air.accessPoints) seen.accessPoints.push_back(FromDevice(ap));
    return seen;
}

// Overwrites only the card and the access points. The rest of world keeps what was parsed from the
// file, so the caller must pass the world it read and not a fresh one. The list is rebuilt whole,
// which carries over removals and a new order as well as changed entries.
void Apply(const World& seen, devicefolder::DeviceWorld& world) {
    world.radioDriverPresent = seen.cardIn;
    world.air.accessPoints.clear();
    for (const AccessPoint& ap : seen.accessPoints) world.air.accessPoints.push_back(ToDevice(ap));
}

// device.json as it stands; a folder without one has the default world.
bool ReadWorldFile(const fs::path& dir, devicefolder::DeviceWorld& world, std::string* error) {
    std::error_code missing;
    // symlink_status looks at the link itself, so a link whose target is gone counts as present
    // and goes on to the read below, not to the default world.
    if (!fs::exists(fs::symlink_status(dir / kWorldFile, missing))) {
        world = devicefolder::DeviceWorld{};
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!devicefolder::ReadWholeFile(dir / kWorldFile, bytes, error)) return false;
    std::string why;
    if (devicefolder::ParseDeviceJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      world, &why))
        return true;
    // The parser is given only the text, so the path is put in front of its reason here.
    if (error != nullptr) *error = (dir / kWorldFile).string() + ": " + why;
    return false;
}

// The span of one change: the folder locked and caught up with, then let go.
template <typename Step>
bool UnderLock(const fs::path& dir, std::string* error, FolderFault* fault, const Step& step) {
    devicefolder::FolderFault kind = devicefolder::FolderFault::None;
    bool done = false;
    auto folder = devicefolder::DeviceFolder::Open(dir, error, &kind);
    // If either call fails, the step does not run, done stays false, and error and kind hold what
    // the folder reported.
    if (folder && folder->enter(error, &kind)) {
        done = step();
        std::string unsaved;
        // Called whether the step succeeded or not, so a refused edit also gives the folder up.
        // Its message goes into a string of its own, because error may already say why the step
        // failed.
        const bool left = folder->leave(&unsaved, &kind);
        if (!left && done && error != nullptr) *error = unsaved;
        // A step that worked still counts as failed if leaving the folder did not.
        done = done && left;
    }
    // Set on every path. A step's own failure does not touch kind, so a caller can get false with
    // a fault of None and must then look at error or the refusal.
    if (fault != nullptr) *fault = FaultOf(kind);
    return done;
}

}  // namespace

const char* SecurityName(Security security) { return devicefolder::SecurityName(ToDevice(security)); }

// An unknown name gives no value; it does not fall back to Open as an unknown number does.
std::optional<Security> SecurityNamed(const std::string& name) {
    const std::optional<sim::Security> known = devicefolder::SecurityNamed(name);
    if (!known) return std::nullopt;
    return FromDevice(*known);
}

bool ReadFolderWorld(const fs::path& dir, World& world, std::string* error, FolderFault* fault) {
    return UnderLock(dir, error, fault, [&] {
        devicefolder::DeviceWorld stored;
        if (!ReadWorldFile(dir, stored, error)) return false;
        // Assigned only once the file has been read, so a failed read leaves the caller's world
        // alone. If leaving the folder fails afterwards, the result is false although world has
        // been filled.
        world = Seen(stored);
        return true;
    });
}

bool ChangeFolderWorld(const fs::path& dir, const WorldEdit& edit, std::string* refusal, std::string* error,
                       FolderFault* fault) {
    // Cleared before anything can fail, so text left from an earlier call is not taken for this
    // one's refusal.
    if (refusal != nullptr) refusal->clear();
    return UnderLock(dir, error, fault, [&] {
        devicefolder::DeviceWorld world;
        if (!ReadWorldFile(dir, world, error)) return false;
        // Formatted from the parsed world, not taken from the file's bytes, so a file that differs
        // only in layout does not count as changed. With no file and an edit that changes nothing,
        // both texts describe the default world and no file is created.
        const std::string before = devicefolder::FormatDeviceJson(world);
        World changed = Seen(world);
        // The edit works on a copy and gets refusal as the caller passed it, null included. When
        // it returns false, neither world nor the file has been touched.
        if (!edit(changed, refusal)) return false;
        Apply(changed, world);
        const std::string text = devicefolder::FormatDeviceJson(world);
        // Nothing changed (an access point already out of range): the file is left as it is.
        if (text == before) return true;
        return devicefolder::WriteFileAtomically(dir / kWorldFile, std::vector<uint8_t>(text.begin(), text.end()),
                                                 error);
    });
}

JoinReport Session::lastJoin() const {
    JoinReport report;
    // The result of OnDevice is not checked: if the step cannot run, the caller gets the report as
    // constructed.
    OnDevice(*host_, [&](sim::Device& device) {
        report.outcome = FromDevice(device.world.outcome());
        report.ssid = device.world.soughtSsid();
        // Stays unset when the driver has no answering security to give, which keeps that case
        // apart from Open.
        if (const std::optional<sim::Security> answering = device.world.answeringSecurity())
            report.answering = FromDevice(*answering);
    });
    return report;
}

}  // namespace deviceadmin
