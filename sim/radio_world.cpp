#include "sim/radio_world.h"

#include <cstdio>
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

// What tells one answering access point from another of the same SSID: its BSSID, security
// and key. Kept as a digest, so that the key is not written where the run-time state is.
std::string Mark(const AccessPoint& accessPoint) {
    uint64_t hash = 0xCBF29CE484222325u;
    auto add = [&hash](const void* data, std::size_t size) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
    };
    const uint8_t security = uint8_t(accessPoint.security);
    add(&security, 1);
    add(accessPoint.mac.data(), accessPoint.mac.size());
    add(accessPoint.key.data(), accessPoint.key.size());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

const AccessPoint* Air::inReach(const std::string& ssid) const {
    for (const auto& candidate : accessPoints)
        if (candidate.inRange && candidate.ssid == ssid) return &candidate;
    return nullptr;
}

RadioWorld::RadioWorld(Registry& registry, const Air& air, Clock& clock, const SupplicantTiming& supplicant)
    : registry_(registry), air_(air), supplicant_(registry, clock, supplicant) {}

bool RadioWorld::RunState::operator==(const RunState& other) const {
    return radioOn == other.radioOn && profileName == other.profileName && clientName == other.clientName &&
           eapType == other.eapType && accessPointSsid == other.accessPointSsid &&
           authenticated == other.authenticated && supplicantChanges == other.supplicantChanges &&
           appliedIndex == other.appliedIndex && soughtSsid == other.soughtSsid && answeredBy == other.answeredBy &&
           outcome == other.outcome && cardIn == other.cardIn;
}

void RadioWorld::forget() {
    profileName_.clear();
    clientName_.clear();
    eapType_ = 0;
    accessPoint_.reset();
    authenticated_ = false;
    appliedIndex_ = 0;
    soughtSsid_.reset();
    answeredBy_.reset();
    outcome_ = JoinOutcome::None;
}

void RadioWorld::join(const StoredProfile& profile) {
    accessPoint_.reset();
    answeredBy_.reset();
    authenticated_ = false;
    soughtSsid_ = profile.ssid;
    const AccessPoint* found = air_.inReach(profile.ssid);
    if (found == nullptr) {
        outcome_ = JoinOutcome::NoAccessPoint;
        return;
    }
    answeredBy_ = *found;
    outcome_ = Answer(profile, *found);
    // Refused at authentication or association, the supplicant gives up on this access point
    // until it changes or the profile is applied again.
    if (outcome_ == JoinOutcome::SecurityMismatch || outcome_ == JoinOutcome::AuthenticationFailed) return;
    accessPoint_ = *found;
    authenticated_ = outcome_ == JoinOutcome::Joined;
}

void RadioWorld::reportMedia(bool wasConnected, const std::string& markBefore) {
    if (!onMediaChange) return;
    const bool now = connected();
    if (now && (!wasConnected || Mark(*accessPoint_) != markBefore)) onMediaChange(true);
    else if (!now && wasConnected) onMediaChange(false);
}

void RadioWorld::applyConfig(int32_t index) {
    if (index < 0) return;
    const bool wasConnected = connected();
    forget();
    if (index == 0) {
        profileName_ = "ThirdPartyConfig";
        clientName_ = NarrowValue(registry_, std::string(kDriverConfigsKey) + "\\ThirdPartyConfig", "ClientName");
    } else if (auto profile = ReadStoredProfile(registry_, index)) {
        profileName_ = profile->name;
        clientName_ = profile->clientName;
        eapType_ = profile->eapType;
        appliedIndex_ = index;
        join(*profile);
    }
    // A profile applied afresh is a new association, even with the same access point.
    reportMedia(wasConnected, std::string());
}

void RadioWorld::applyActiveConfig() {
    auto active = registry_.dword(kDriverConfigsKey, "ActiveConfig");
    if (active) applyConfig(int32_t(*active));
    else forget();
}

void RadioWorld::setRadio(uint32_t state) {
    const bool wasConnected = connected();
    radioOn_ = state != 0;
    // The radio joins afresh, with the profile that is active now, or none.
    if (radioOn_) applyActiveConfig();
    else reportMedia(wasConnected, std::string());
    supplicant_.followRadioSwitch(state);
}

void RadioWorld::bringUp() {
    const std::string globalConfig = std::string(kDriverConfigsKey) + "\\GlobalConfig";
    cardIn_ = true;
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
    state.appliedIndex = appliedIndex_;
    state.soughtSsid = soughtSsid_;
    if (answeredBy_) state.answeredBy = Mark(*answeredBy_);
    state.outcome = outcome_;
    state.cardIn = cardIn_;
    return state;
}

void RadioWorld::resume(const RunState& state, bool cardPresent) {
    forget();
    radioOn_ = state.radioOn;
    profileName_ = state.profileName;
    clientName_ = state.clientName;
    eapType_ = state.eapType;
    appliedIndex_ = state.appliedIndex;
    // A state kept before the radio looked for its SSID names only the access point it joined.
    soughtSsid_ = state.soughtSsid ? state.soughtSsid : state.accessPointSsid;
    outcome_ = state.outcome;
    cardIn_ = state.cardIn;
    supplicant_.resume(state.supplicantChanges);
    const bool wasConnected = state.cardIn && state.radioOn && state.accessPointSsid && state.authenticated;
    if (!cardPresent || !cardIn_) {
        resumeCard(cardPresent, wasConnected);
        return;
    }
    const AccessPoint* found = soughtSsid_ ? air_.inReach(*soughtSsid_) : nullptr;
    const std::string markNow = found ? Mark(*found) : std::string();
    // A state kept before access points were marked counts the one it joined as the same.
    const std::string markThen = state.answeredBy.empty() && state.accessPointSsid ? markNow : state.answeredBy;
    if (!radioOn_ || appliedIndex_ == 0 || markNow == markThen) {
        // Nothing the radio would notice: the association stands as it was.
        if (found) answeredBy_ = *found;
        if (found && state.accessPointSsid) {
            accessPoint_ = *found;
            authenticated_ = state.authenticated;
        }
        return;
    }
    // Its access point left, came back or changed: the radio joins again.
    if (auto profile = ReadStoredProfile(registry_, appliedIndex_)) join(*profile);
    else outcome_ = JoinOutcome::NoAccessPoint;
    reportMedia(wasConnected, wasConnected ? markThen : std::string());
}

void RadioWorld::resumeCard(bool cardPresent, bool wasConnected) {
    if (cardPresent) {
        // The card is back: its driver loads and comes up as when the handheld starts, and
        // reports media connect when it joins.
        bringUp();
        return;
    }
    // The card is out: its driver unloaded and forgot its association.
    forget();
    cardIn_ = false;
    outcome_ = JoinOutcome::CardOut;
    if (wasConnected && onMediaChange) onMediaChange(false);
}

int32_t RadioWorld::state() const {
    if (!radioOn_ || !accessPoint_) return kNotAssociated;
    return authenticated_ ? kAuthenticated : kAssociated;
}

std::optional<std::array<uint8_t, 4>> RadioWorld::lease() const {
    if (state() != kAuthenticated || !accessPoint_->dhcp) return std::nullopt;
    return accessPoint_->leaseAddress;
}

std::optional<Security> RadioWorld::answeringSecurity() const {
    if (!answeredBy_) return std::nullopt;
    return answeredBy_->security;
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
