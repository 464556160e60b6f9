// The radio's supplicant, which runs beside the driver: it starts when the radio is switched
// on and stops when it is switched off, and reports which in "suppRunning" under
// GlobalConfig, some time after the switch.
#pragma once

#include <cstdint>
#include <deque>

#include "sim/air.h"
#include "sim/clock.h"
#include "sim/registry.h"

namespace sim {

class Supplicant {
public:
    // A change of "suppRunning" that the supplicant will make once the clock reaches at.
    struct Change {
        uint32_t suppRunning;
        uint64_t at;
        bool operator==(const Change& other) const { return suppRunning == other.suppRunning && at == other.at; }
    };

    Supplicant(Registry& registry, Clock& clock, const SupplicantTiming& timing);

    // After an accepted DRV_SET_RADIO: "suppRunning" becomes state once the timing's delay has
    // passed on the clock (0: at once; none: never).
    void followRadioSwitch(uint32_t state);

    // The changes still to come, in the order they were made: what a device folder keeps of the supplicant
    // between programs, and gives back to the next one with resume.
    const std::deque<Change>& pending() const { return pending_; }
    void resume(std::deque<Change> pending);

private:
    void schedule(const Change& change);
    void report(const Change& change);

    Registry& registry_;
    Clock& clock_;
    const SupplicantTiming& timing_;
    std::deque<Change> pending_;
    uint64_t epoch_ = 0;  // actions scheduled before the last resume no longer act
};

}  // namespace sim
