/*
 * Reads the module kind from the registry and holds it, with the client-name counter, in shared
 * values; reading does not store, so the gate moves only when SetModuleKind is called.
 */
#include "api/module_gate.h"

#include "common/byte_image.h"
#include "common/shared_state.h"
#include "common/wide_name.h"
#include "platform/platform.h"

namespace znwlan {
namespace {

const int32_t kKindAtLoad = 3;  // no module served until ZNAPIWLAN_Init has looked

SharedValue moduleKind = {kKindAtLoad};
SharedValue clientNameCounter = {0};

}  // namespace

// A missing key or value gives kind 0, which opens the gate once stored.
int32_t ReadModuleKind() {
    platform::RegKey key;
    if (platform::RegOpenKey(WideName("QARN\\DIPSW"), platform::KeyAccess::Query, &key) != platform::kSuccess) return 0;
    // A one-byte value 2 therefore reads as 0xFFFFFF02, which is not a served kind.
    uint8_t word[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint32_t size = sizeof word;
    uint32_t type = 0;
    const bool read = platform::RegQueryValue(key, WideName("Wifi"), &type, word, &size) == platform::kSuccess;
    platform::RegCloseKey(key);
    if (!read) return 0;
    return int32_t(LoadLe32(word));
}

bool ModuleGateOpen() {
    // Loaded once, so both comparisons judge the same value.
    const int32_t kind = int32_t(moduleKind.load());
    return kind == 0 || kind == 2;
}

void SetModuleKind(int32_t kind) { moduleKind.store(kind); }

int32_t AdvanceClientNameCounter() { return int32_t(clientNameCounter.increment()); }
void ResetClientNameCounter() { clientNameCounter.store(0); }

void ResetModuleStateForLoad() {
    SetModuleKind(kKindAtLoad);
    ResetClientNameCounter();
}

}  // namespace znwlan
