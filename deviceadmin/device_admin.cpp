// The administrator's interface: the session on the handheld, its clock and code page, and a
// fresh device folder.
#include "deviceadmin/device_admin.h"

#include "deviceadmin/admin_records.h"
#include "devicefolder/device_folder.h"
#include "sim/clock.h"
#include "sim/registry.h"

namespace deviceadmin {

namespace fs = std::filesystem;

// ---- Code pages and text

bool IsAnsiCodePage(uint32_t page) { return sim::IsAnsiCodePage(page); }
// The two CodePage enumerations are joined by number, not by a switch, so a page must have the
// same value in both.
bool CodePageAvailable(CodePage page) { return sim::CodePageAvailable(sim::CodePage(uint32_t(page))); }
const char* AnsiCodePageChoices() { return sim::AnsiCodePageChoices(); }

std::string Utf16ToUtf8(std::u16string_view text) { return sim::Utf16ToUtf8(text); }

// ---- The handheld

Session::Session() = default;
// Defined here because destroying the owned host needs the complete DeviceHost type, which this
// file includes.
Session::~Session() = default;

std::unique_ptr<Session> Session::Open(const fs::path& folder, std::string* error, FolderFault* fault) {
    std::unique_ptr<Session> session(new Session());
    session->host_ = std::make_unique<devicefolder::DeviceHost>(folder);
    devicefolder::FolderFault kind = devicefolder::FolderFault::None;
    const bool opened = session->host_->open(error, &kind);
    // Written before the early return, so the caller learns the fault on failure and gets None's
    // counterpart on success.
    if (fault != nullptr) *fault = FaultOf(kind);
    if (!opened) return nullptr;
    // Only a host that opened is installed. The steps that go through OnDevice rely on this, since
    // StartExport takes no host and works on the process's own.
    session->host_->install();
    return session;
}

std::string Session::readFault() const { return host_->readFault(); }
std::string Session::saveFault() const { return host_->saveFault(); }
bool Session::busy() const { return host_->busy(); }

// ---- Its clock and code page

uint64_t Session::deviceTime() const { return host_->device().clock.now(); }

void Session::passDeviceTime(uint32_t milliseconds) {
    // Sleeping inside a step counts as a blocking call in an export, so the folder is given up
    // during the wait. If the step cannot start, no time passes and the caller is not told here.
    OnDevice(*host_, [&](sim::Device&) { sim::Sleep(milliseconds); });
}

void Session::EndRealTimeWaits() { sim::Clock::CutRealTimeShort(); }

CodePage Session::codePage() const { return CodePage(uint32_t(host_->device().codePage)); }

std::u16string Session::widenText(std::string_view bytes) const {
    // Stops at the first NUL: "AB", NUL, "CD" widens to two characters. Without a NUL, find
    // returns npos and substr keeps everything.
    return sim::AnsiToUnicode(host_->device().codePage, bytes.substr(0, bytes.find('\0')));
}

std::string Session::narrowText(std::u16string_view text) const {
    // Unlike widenText, this does not cut at a NUL but passes the whole view on.
    return sim::UnicodeToAnsi(host_->device().codePage, text);
}

// ---- A fresh device folder

bool InitFolder(const fs::path& dir, CodePage codePage, std::string* error, FolderFault* fault) {
    devicefolder::FolderFault kind = devicefolder::FolderFault::None;
    // The folder Init returns is only compared with null and not kept; working on it takes a
    // Session::Open of its own.
    const bool made = devicefolder::DeviceFolder::Init(dir, error, &kind, sim::CodePage(uint32_t(codePage))) != nullptr;
    if (fault != nullptr) *fault = FaultOf(kind);
    return made;
}

}  // namespace deviceadmin
