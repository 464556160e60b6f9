// The platform seam over the simulated handheld that is current.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>

#include "platform/platform.h"
#include "sim/device.h"
#include "sim/fork_fresh.h"
#include "sim/seam_text.h"

namespace platform {
namespace {

// One platform call: a step of the device's kernel, which no other thread's call interleaves.
template <class Step>
auto KernelCall(Step step) {
    sim::Device& device = sim::Current();
    std::lock_guard<sim::ForkFreshMutex> kernel(device.kernel);
    return step(device);
}

// The size of one entry of the IP helper's adapter list on the device (32-bit ARM): the
// list of n adapters needs n times this many bytes of the caller's buffer.
constexpr uint32_t kAdapterEntryBytes = 640;

// ERROR_NOT_ENOUGH_QUOTA: the registry has no room for the value.
constexpr long kRegistryFull = 1816;

// What a value can add to a saved registry at most: its name and its data as hex pairs in
// UTF-16, with the line breaks of a long hex list, and its key's header line.
std::size_t RegFileBytesAtMost(std::u16string_view name, uint32_t size) {
    return 2 * (2 * name.size() + 4 * std::size_t(size)) + 1024;
}

}  // namespace

// The seam's texts are copied into the simulated handheld's before the kernel lock is taken.
long RegOpenKey(const WideChar* path, KeyAccess::Value, RegKey* key) {
    const sim::SeamText text(path);
    return KernelCall([&](sim::Device& device) { return device.registry.open(text.view(), false, key); });
}
long RegCreateKey(const WideChar* path, RegKey* key) {
    const sim::SeamText text(path);
    return KernelCall([&](sim::Device& device) { return device.registry.open(text.view(), true, key); });
}
long RegQueryValue(RegKey key, const WideChar* name, uint32_t* type, void* data, uint32_t* size) {
    const sim::SeamText text(name);
    return KernelCall([&](sim::Device& device) { return device.registry.query(key, text.view(), type, data, size); });
}
long RegSetValue(RegKey key, const WideChar* name, uint32_t type, const void* data, uint32_t size) {
    const sim::SeamText text(name);
    return KernelCall([&](sim::Device& device) {
        if (device.registryRoom && !device.registryRoom(RegFileBytesAtMost(text.view(), size))) return kRegistryFull;
        return device.registry.set(key, text.view(), type, data, size);
    });
}
long RegDeleteValue(RegKey key, const WideChar* name) {
    const sim::SeamText text(name);
    return KernelCall([&](sim::Device& device) { return device.registry.removeValue(key, text.view()); });
}
long RegDeleteKey(const WideChar* path) {
    const sim::SeamText text(path);
    return KernelCall([&](sim::Device& device) { return device.registry.removeKey(text.view()); });
}
void RegCloseKey(RegKey key) {
    KernelCall([&](sim::Device& device) { device.registry.close(key); });
}

bool DeviceOpen(const WideChar* name, DeviceShare::Value, DeviceDisposition::Value, DeviceHandle* handle) {
    const std::u16string text = sim::FromSeam(name);
    return KernelCall([&](sim::Device& device) {
        sim::DeviceNode* node = name ? device.node(text) : nullptr;
        if (node == nullptr || !node->present) return false;
        ++node->opens;
        *handle = reinterpret_cast<DeviceHandle>(node);
        return true;
    });
}

bool DeviceControl(DeviceHandle handle, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                   uint32_t* returned) {
    return KernelCall([&](sim::Device&) {
        auto* node = reinterpret_cast<sim::DeviceNode*>(handle);
        return node->control(code, static_cast<const uint8_t*>(in), inSize, static_cast<uint8_t*>(out), outSize,
                             returned);
    });
}

void DeviceClose(DeviceHandle handle) {
    KernelCall([&](sim::Device&) { ++reinterpret_cast<sim::DeviceNode*>(handle)->closes; });
}

// Neither holds the kernel lock while it waits or dispatches: other threads run meanwhile,
// and a window procedure may call the library again. A dispatch only peeks at the queue and
// never waits.
void Sleep(uint32_t milliseconds) { sim::Sleep(milliseconds); }
bool DispatchOnePendingMessage() { return sim::Current().messages.dispatchOne(); }

int AnsiToWide(const char* source, int sourceLength, WideChar* destination, int destinationUnits) {
    if (source == nullptr) return 0;
    const std::size_t length = sourceLength < 0 ? std::strlen(source) + 1 : std::size_t(sourceLength);
    if (destinationUnits < 0) return 0;  // ERROR_INVALID_PARAMETER
    const sim::CodePage page = KernelCall([](sim::Device& device) { return device.codePage; });
    const std::u16string units = sim::AnsiToUnicode(page, std::string_view(source, length));
    if (destinationUnits == 0) return int(units.size());  // the size a conversion needs
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (int(i) >= destinationUnits) return 0;
        destination[i] = WideChar(units[i]);
    }
    return int(units.size());
}

int WideToAnsi(const WideChar* source, int sourceLength, char* destination, int destinationBytes) {
    if (source == nullptr) return 0;
    std::size_t length = 0;
    if (sourceLength < 0) {
        while (source[length] != 0) ++length;
        ++length;
    } else {
        length = std::size_t(sourceLength);
    }
    if (destinationBytes < 0) return 0;
    const sim::CodePage page = KernelCall([](sim::Device& device) { return device.codePage; });
    std::u16string units(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) units[i] = char16_t(source[i]);
    const std::string bytes = sim::UnicodeToAnsi(page, units);
    if (destinationBytes == 0) return int(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (int(i) >= destinationBytes) return 0;
        destination[i] = bytes[i];
    }
    return int(bytes.size());
}

long ListAdapters(uint32_t bufferBytes, AdapterAddress* adapters, std::size_t maxCount, std::size_t* count) {
    return KernelCall([&](sim::Device& device) {
        const auto& list = device.network.adapterList();
        if (list.empty()) return kNoData;
        if (list.size() * kAdapterEntryBytes > bufferBytes) return kBufferOverflow;
        std::size_t n = 0;
        for (const auto& adapter : list) {
            if (n == maxCount) break;
            AdapterAddress& out = adapters[n++];
            std::memset(&out, 0, sizeof out);
            std::strncpy(out.name, adapter.name.c_str(), sizeof out.name - 1);
            std::strncpy(out.ipAddress, adapter.ipAddress.c_str(), sizeof out.ipAddress - 1);
        }
        *count = n;
        return kSuccess;
    });
}

void DebugPrint(const WideChar* text) {
    const std::string line = sim::Utf16ToUtf8(sim::FromSeam(text));
    KernelCall([&](sim::Device& device) {
        device.debugLines.push_back(line);
        if (device.debugSink) device.debugSink(device.debugLines.back());
    });
}

void* MemoryAllocate(std::size_t bytes) {
    const bool exhausted = KernelCall([](sim::Device& device) { return device.heapExhausted; });
    return exhausted ? nullptr : std::malloc(bytes);
}
void MemoryFree(void* block) { std::free(block); }

bool FileCreate(const WideChar* path, FileHandle* file) {
    const std::u16string text = sim::FromSeam(path);
    std::string refused;
    const bool created = KernelCall([&](sim::Device& device) { return device.files.create(text, file, &refused); });
    if (!refused.empty()) sim::Refused(refused, false);
    return created;
}
bool FileOpenRead(const WideChar* path, FileHandle* file) {
    const std::u16string text = sim::FromSeam(path);
    std::string refused;
    const bool opened = KernelCall([&](sim::Device& device) { return device.files.openRead(text, file, &refused); });
    // Outside the kernel: the host tells the program, on its standard error too.
    if (!refused.empty()) sim::Refused(refused, false);
    return opened;
}
bool FileWrite(FileHandle file, const void* data, uint32_t size, uint32_t* written) {
    return KernelCall([&](sim::Device& device) { return device.files.write(file, data, size, written); });
}
bool FileRead(FileHandle file, void* data, uint32_t size, uint32_t* read) {
    return KernelCall([&](sim::Device& device) { return device.files.read(file, data, size, read); });
}
bool FileClose(FileHandle file) {
    return KernelCall([&](sim::Device& device) { return device.files.close(file); });
}
bool FileReplace(const WideChar* source, const WideChar* target) {
    const std::u16string from = sim::FromSeam(source);
    const std::u16string to = sim::FromSeam(target);
    return KernelCall([&](sim::Device& device) { return device.files.replace(from, to); });
}
bool FileDelete(const WideChar* path) {
    const std::u16string text = sim::FromSeam(path);
    return KernelCall([&](sim::Device& device) { return device.files.remove(text); });
}

bool RegisterWindowClass(const WindowClass& windowClass) {
    return KernelCall([&](sim::Device& device) { return device.windowClasses.add(windowClass); });
}
intptr_t DefaultWindowProcedure(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return KernelCall([&](sim::Device& device) {
        sim::WindowClasses& classes = device.windowClasses;
        classes.defaultProcedureCalls.push_back({window, message, wParam, lParam});
        return classes.defaultProcedureResult;
    });
}

// The host's own atomics and locks. A value of the core is a plain volatile int32_t, so the
// compiler's atomic built-ins work on it in place (std::atomic would need an object of its
// own type); they are the operations std::atomic itself is made of, and ThreadSanitizer sees
// them as such.
SharedLong AtomicIncrement(volatile SharedLong* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
SharedLong AtomicExchange(volatile SharedLong* value, SharedLong newValue) {
    return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
}
SharedLong AtomicCompareExchange(volatile SharedLong* value, SharedLong newValue, SharedLong expected) {
    __atomic_compare_exchange_n(value, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return expected;  // the value found: left as it was on success, the current one otherwise
}

struct CriticalSectionObject {
    // A thread holding a section may enter it again. A forked child has every section free:
    // the parent's thread that held one is not there to leave it.
    sim::ForkFresh<std::recursive_mutex> mutex;
};
// Kept for the life of the process, as the device keeps the core's sections.
CriticalSection NewCriticalSection() { return new CriticalSectionObject; }
void EnterSection(CriticalSection section) { section->mutex->lock(); }
void LeaveSection(CriticalSection section) { section->mutex->unlock(); }

// A mutex is the device's, not the kernel's one step: a wait that cannot be granted at once
// blocks, and lets other threads and programs run meanwhile. The core keeps its handle for
// the life of the process while tests change the device under it, so a handle names the
// mutex, and each call finds it in the device that is current. The exports take their mutex
// before their span begins, so the device is the one their span will have.
bool MutexOpen(const WideChar* name, MutexHandle* mutex) {
    // Never freed: handles last for the process, through its exit too.
    static sim::ForkFreshMutex* namesGuard = new sim::ForkFreshMutex;
    static std::list<std::u16string>* names = new std::list<std::u16string>;
    const std::u16string text = sim::FromSeam(name);
    std::lock_guard<sim::ForkFreshMutex> lock(*namesGuard);
    auto known = std::find(names->begin(), names->end(), text);
    if (known == names->end()) known = names->insert(names->end(), text);
    *mutex = reinterpret_cast<MutexHandle>(&*known);
    return true;
}
bool MutexWait(MutexHandle handle) {
    sim::NamedMutexes& mutexes = sim::CurrentForExport().mutexes;
    sim::NamedMutex& mutex = *mutexes.open(*reinterpret_cast<const std::u16string*>(handle));
    if (mutexes.tryWait(mutex)) return true;
    bool held = false;
    sim::BlockingCall([&] { held = mutexes.wait(mutex); });
    return held;
}
// The device the wait found: the export's span has ended, so it is the current one.
void MutexRelease(MutexHandle handle) {
    sim::NamedMutexes& mutexes = sim::Current().mutexes;
    mutexes.release(*mutexes.open(*reinterpret_cast<const std::u16string*>(handle)));
}

bool ExportStarted() { return sim::StartExport(); }
void ExportFinished() { sim::FinishExport(); }

}  // namespace platform
