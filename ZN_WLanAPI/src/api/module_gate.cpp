#include "api/module_gate.h"

#include <atomic>

#include "common/byte_image.h"
#include "platform/platform.h"

namespace znwlan {
namespace {

constexpr int32_t kKindAtLoad = 3;  // no module served until ZNAPIWLAN_Init has looked

std::atomic<int32_t> moduleKind{kKindAtLoad};
std::atomic<int32_t> clientNameCounter{0};

}  // namespace

int32_t ReadModuleKind() {
    platform::RegKey key;
    if (platform::RegOpenKey(u"QARN\\DIPSW", platform::KeyAccess::Query, &key) != platform::kSuccess) return 0;
    uint8_t word[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint32_t size = sizeof word;
    uint32_t type = 0;
    const bool read = platform::RegQueryValue(key, u"Wifi", &type, word, &size) == platform::kSuccess;
    platform::RegCloseKey(key);
    if (!read) return 0;
    return int32_t(LoadLe32(word));
}

bool ModuleGateOpen() {
    const int32_t kind = moduleKind.load(std::memory_order_relaxed);
    return kind == 0 || kind == 2;
}

int32_t ModuleKind() { return moduleKind.load(std::memory_order_relaxed); }
void SetModuleKind(int32_t kind) { moduleKind.store(kind, std::memory_order_relaxed); }

int32_t AdvanceClientNameCounter() { return clientNameCounter.fetch_add(1, std::memory_order_relaxed) + 1; }
void ResetClientNameCounter() { clientNameCounter.store(0, std::memory_order_relaxed); }

void ResetModuleStateForLoad() {
    SetModuleKind(kKindAtLoad);
    ResetClientNameCounter();
}

}  // namespace znwlan
