#include "deviceadmin/device_admin.h"

#include "deviceadmin/admin_records.h"
#include "devicefolder/atomic_file.h"
#include "devicefolder/device_folder.h"
#include "devicefolder/device_host.h"

namespace deviceadmin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWorldFile = "device.json";

// device.json as it stands; a folder without one has the default world.
bool ReadWorldFile(const fs::path& dir, devicefolder::DeviceWorld& world, std::string* error) {
    std::error_code missing;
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
    if (error != nullptr) *error = (dir / kWorldFile).string() + ": " + why;
    return false;
}

// The span of one change: the folder locked and caught up with, then let go.
template <typename Step>
bool UnderLock(const fs::path& dir, std::string* error, FolderFault* fault, const Step& step) {
    auto folder = devicefolder::DeviceFolder::Open(dir, error, fault);
    if (!folder || !folder->enter(error, fault)) return false;
    const bool done = step();
    std::string unsaved;
    const bool left = folder->leave(&unsaved, fault);
    if (!left && done && error != nullptr) *error = unsaved;
    return done && left;
}

}  // namespace

// ---- The handheld

Session::Session() = default;
Session::~Session() = default;

std::unique_ptr<Session> Session::Open(const fs::path& folder, std::string* error, FolderFault* fault) {
    std::unique_ptr<Session> session(new Session());
    session->host_ = std::make_unique<devicefolder::DeviceHost>(folder);
    if (!session->host_->open(error, fault)) return nullptr;
    session->host_->install();
    return session;
}

std::string Session::readFault() const { return host_->readFault(); }
std::string Session::saveFault() const { return host_->saveFault(); }
bool Session::busy() const { return host_->busy(); }

bool InitFolder(const fs::path& dir, sim::CodePage codePage, std::string* error, FolderFault* fault) {
    return devicefolder::DeviceFolder::Init(dir, error, fault, codePage) != nullptr;
}

// ---- Its clock and code page

uint64_t DeviceTime() { return sim::Current().clock.now(); }

void PassDeviceTime(uint32_t milliseconds) {
    OnDevice([&](sim::Device&) { sim::Sleep(milliseconds); });
}

sim::CodePage DeviceCodePage() { return sim::Current().codePage; }

std::u16string WidenDeviceText(std::string_view bytes) {
    return sim::AnsiToUnicode(DeviceCodePage(), bytes.substr(0, bytes.find('\0')));
}

std::string NarrowDeviceText(std::u16string_view text) { return sim::UnicodeToAnsi(DeviceCodePage(), text); }

// ---- The world

bool ReadFolderWorld(const fs::path& dir, devicefolder::DeviceWorld& world, std::string* error, FolderFault* fault) {
    return UnderLock(dir, error, fault, [&] { return ReadWorldFile(dir, world, error); });
}

bool ChangeFolderWorld(const fs::path& dir, const WorldEdit& edit, std::string* refusal, std::string* error,
                       FolderFault* fault) {
    if (refusal != nullptr) refusal->clear();
    return UnderLock(dir, error, fault, [&] {
        devicefolder::DeviceWorld world;
        if (!ReadWorldFile(dir, world, error)) return false;
        const std::string before = devicefolder::FormatDeviceJson(world);
        if (!edit(world, refusal)) return false;
        const std::string text = devicefolder::FormatDeviceJson(world);
        // Nothing changed (an access point already out of range): the file is left as it is.
        if (text == before) return true;
        return devicefolder::WriteFileAtomically(dir / kWorldFile, std::vector<uint8_t>(text.begin(), text.end()),
                                                 error);
    });
}

JoinReport LastJoin() {
    JoinReport report;
    OnDevice([&](sim::Device& device) {
        report.outcome = device.world.outcome();
        report.ssid = device.world.soughtSsid();
        report.answering = device.world.answeringSecurity();
    });
    return report;
}

}  // namespace deviceadmin
