#include "sim/supplicant.h"

namespace sim {
namespace {

constexpr const char* kGlobalConfigKey = "Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";

}  // namespace

void FollowRadioSwitch(Registry& registry, Clock& clock, const SupplicantTiming& timing, uint32_t state) {
    if (!timing.followDelayMs) return;
    auto report = [&registry, state] { registry.setDword(kGlobalConfigKey, "suppRunning", state); };
    if (*timing.followDelayMs == 0) report();
    else clock.scheduleAfter(*timing.followDelayMs, report);
}

}  // namespace sim
