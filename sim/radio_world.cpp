#include "sim/radio_world.h"

#include <cstring>

#include "sim/radio_status.h"

namespace sim {
namespace {

template <std::size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

}  // namespace

RadioWorld::RadioWorld(Registry& registry, const Air& air, Clock& clock, const SupplicantTiming& supplicant)
    : registry_(registry), air_(air), supplicant_(registry, clock, supplicant) {}

bool RadioWorld::RunState::operator==(const RunState& other) const {
    return radioOn == other.radioOn && profileName == other.profileName && clientName == other.clientName &&
           eapType == other.eapType && accessPointSsid == other.accessPointSsid &&
           authenticated == other.authenticated && supplicantChanges == other.supplicantChanges;
}

void RadioWorld::forget() {
    profileName_.clear();
    clientName_.clear();
    eapType_ = 0;
    accessPoint_.reset();
    authenticated_ = false;
}

void RadioWorld::applyConfig(int32_t index) {
    if (index < 0) return;
    forget();
    if (index == 0) {
        profileName_ = "ThirdPartyConfig";
        clientName_ = NarrowValue(registry_, std::string(kDriverConfigsKey) + "\\ThirdPartyConfig", "ClientName");
        return;
    }
    auto profile = ReadStoredProfile(registry_, index);
    if (!profile) return;
    profileName_ = profile->name;
    clientName_ = profile->clientName;
    eapType_ = profile->eapType;
    for (const auto& candidate : air_.accessPoints) {
        if (candidate.ssid != profile->ssid) continue;
        accessPoint_ = candidate;
        authenticated_ = Authenticates(*profile, candidate);
        break;
    }
}

void RadioWorld::applyActiveConfig() {
    auto active = registry_.dword(kDriverConfigsKey, "ActiveConfig");
    if (active) applyConfig(int32_t(*active));
    else forget();
}

void RadioWorld::setRadio(uint32_t state) {
    radioOn_ = state != 0;
    // The radio joins afresh, with the profile that is active now, or none.
    if (radioOn_) applyActiveConfig();
    supplicant_.followRadioSwitch(state);
}

void RadioWorld::bringUp() {
    const std::string globalConfig = std::string(kDriverConfigsKey) + "\\GlobalConfig";
    radioOn_ = registry_.dword(globalConfig, "RadioState").value_or(1) != 0;
    if (radioOn_) applyActiveConfig();
    else forget();
}

RadioWorld::RunState RadioWorld::runState() const {
    RunState state;
    state.radioOn = radioOn_;
    state.profileName = profileName_;
    state.clientName = clientName_;
    state.eapType = eapType_;
    if (accessPoint_) state.accessPointSsid = accessPoint_->ssid;
    state.authenticated = authenticated_;
    state.supplicantChanges = supplicant_.pending();
    return state;
}

void RadioWorld::resume(const RunState& state) {
    forget();
    radioOn_ = state.radioOn;
    profileName_ = state.profileName;
    clientName_ = state.clientName;
    eapType_ = state.eapType;
    if (state.accessPointSsid) {
        for (const auto& candidate : air_.accessPoints) {
            if (candidate.ssid != *state.accessPointSsid) continue;
            accessPoint_ = candidate;
            authenticated_ = state.authenticated;
            break;
        }
    }
    supplicant_.resume(state.supplicantChanges);
}

int32_t RadioWorld::state() const {
    if (!radioOn_ || !accessPoint_) return kNotAssociated;
    return authenticated_ ? kAuthenticated : kAssociated;
}

std::optional<std::array<uint8_t, 4>> RadioWorld::lease() const {
    if (state() != kAuthenticated) return std::nullopt;
    return accessPoint_->leaseAddress;
}

void RadioWorld::fillStatus(uint8_t* payload) const {
    if (statusOverride) {
        std::memcpy(payload, statusOverride->data(), statusOverride->size());
        return;
    }
    RadioStatus status{};
    status.state.set(stateOverride.value_or(state()));
    CopyText(status.profileName, profileName_);
    std::memcpy(status.clientMac, clientMac.data(), sizeof status.clientMac);
    // clientIp stays zero: the adapter's address is the network stack's, not the driver's.
    CopyText(status.clientName, clientName_);
    if (radioOn_ && accessPoint_) {
        std::memcpy(status.apMac, accessPoint_->mac.data(), sizeof status.apMac);
        if (authenticated_) std::memcpy(status.apIp, accessPoint_->ip.data(), sizeof status.apIp);
    }
    status.eapType.set(eapType_);
    status.driverValue1.set(driverValues[0]);
    status.driverValue2.set(driverValues[1]);
    status.driverValue3.set(driverValues[2]);
    status.driverValue4.set(driverValues[3]);
    status.driverVersion.setUnsigned(driverVersion);
    status.driverValue5.set(driverValues[4]);
    status.driverValue6.set(driverValues[5]);
    status.driverValue7.set(driverValues[6]);
    std::memcpy(payload, &status, sizeof status);
}

}  // namespace sim
