/*
 * Writes "suppRunning" after a radio switch. followRadioSwitch queues a Change and schedules an
 * action on the clock; the action finds its Change in pending_, removes it and writes it. resume
 * replaces the queue and schedules it again.
 */
#include "sim/supplicant.h"

#include <algorithm>
#include <utility>

namespace sim {
namespace {

constexpr const char* kGlobalConfigKey = "Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";

}  // namespace

Supplicant::Supplicant(Registry& registry, Clock& clock, const SupplicantTiming& timing)
    : registry_(registry), clock_(clock), timing_(timing) {}

void Supplicant::followRadioSwitch(uint32_t state) {
    if (!timing_.followDelayMs) return;
    const Change change{state, clock_.now() + *timing_.followDelayMs};
    // With no delay the value is written before the call returns and never enters pending_.
    if (*timing_.followDelayMs == 0) {
        report(change);
        return;
    }
    pending_.push_back(change);
    schedule(change);
}

void Supplicant::resume(std::deque<Change> pending) {
    ++epoch_;
    pending_ = std::move(pending);
    for (const Change& change : pending_) schedule(change);
}

void Supplicant::schedule(const Change& change) {
    clock_.schedule(change.at, [this, change, epoch = epoch_] {
        // resume may bring back an equal Change; without this test an older action would take the
        // new one's entry.
        if (epoch != epoch_) return;
        auto due = std::find(pending_.begin(), pending_.end(), change);
        if (due == pending_.end()) return;
        pending_.erase(due);
        report(change);
    });
}

// A change of the device's own, which a device folder must keep like the library's.
void Supplicant::report(const Change& change) {
    registry_.setDword(kGlobalConfigKey, "suppRunning", change.suppRunning);
    ++registry_.changeCount;
}

}  // namespace sim
