/*
 * Reads a numbered profile from the simulated registry and decides how an access point answers a
 * station that uses it. ReadStoredProfile copies the values and unscrambles two 128-byte key
 * blocks into a StoredProfile, and Answer works from that copy alone, without the registry. Answer
 * first sorts the WEPType into a kind of offer, then holds that kind against the access point's
 * security, and compares keys only once the two agree.
 */
#include "sim/stored_profile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "radiocfg/scrambler.h"

namespace sim {
namespace {

constexpr std::size_t kBlockData = 4;      // the content follows the block's length word
constexpr std::size_t kBlockDataBytes = 120;
// Four slots follow the length word, at offsets 4, 24, 44 and 64, so the last ends at 84, well
// inside the block.
constexpr std::size_t kWepSlotBytes = 20;

// What a station offers with the profile's WEPType.
enum class Offer { Open, Wep, Wpa, Wpa2, Eap };

Offer OfferOf(uint32_t wepType) {
    switch (wepType) {
        case 0: return Offer::Open;
        case 1: case 8: return Offer::Wep;
        case 3: return Offer::Wpa;
        case 5: return Offer::Wpa2;
        // Every number not listed above, 2 and 4 included, counts as EAP.
        default: return Offer::Eap;
    }
}

// Whether the access point lets a station offering this kind associate at all.
bool Takes(Security asked, Offer offer) {
    // No case accepts Offer::Eap, so an EAP profile is refused whatever the access point asks for.
    switch (asked) {
        case Security::Open: return offer == Offer::Open;
        case Security::Wep: return offer == Offer::Wep;
        case Security::Psk: return offer == Offer::Wpa || offer == Offer::Wpa2;
        case Security::WpaPsk: return offer == Offer::Wpa;
        case Security::Wpa2Psk: return offer == Offer::Wpa2;
    }
    return false;
}

std::array<uint8_t, 128> ReadBlock(const Registry& registry, const std::string& key, const char* name,
                                   uint32_t seed) {
    std::array<uint8_t, 128> block{};
    const RegValue* stored = registry.valueAt(key, name);
    // A missing value or one of any size but 128 leaves the block all zeros, which TransmitKey
    // reads as no slot in use.
    if (stored != nullptr && stored->data.size() == block.size()) {
        std::memcpy(block.data(), stored->data.data(), block.size());
        znwlan::UnscrambleBlock(block.data(), seed);
    }
    return block;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An access point's WEP key is written as 10 or 26 hexadecimal digits.
std::optional<std::vector<uint8_t>> WepKeyBytes(const std::string& digits) {
    // The length check also keeps digits[i + 1] in range below, since both lengths are even; they
    // give 5 or 13 bytes.
    if (digits.size() != 10 && digits.size() != 26) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexValue(digits[i]), low = HexValue(digits[i + 1]);
        // Must come before the shift, as -1 would otherwise be packed into a byte. "1A" gives 1
        // and 10, hence 26.
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(uint8_t(high << 4 | low));
    }
    return bytes;
}

// The key the radio transmits with: the slot marked for it, else the first slot in use.
std::vector<uint8_t> TransmitKey(const std::array<uint8_t, 128>& block) {
    const uint8_t* chosen = nullptr;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const uint8_t* s = block.data() + kBlockData + kWepSlotBytes * slot;
        if (s[0] != 1 && s[0] != 2) continue;
        // The first slot in use is held until a marked one replaces it, and a later marked slot
        // doesn't displace that. With slots 0 and 2 in use and only 2 marked, slot 2 wins.
        if (chosen == nullptr || (s[1] != 0 && chosen[1] == 0)) chosen = s;
    }
    if (chosen == nullptr) return {};
    // The key starts four bytes into its slot; the first byte selects its length, 1 for 5 bytes
    // and otherwise 13.
    return std::vector<uint8_t>(chosen + 4, chosen + 4 + (chosen[0] == 1 ? 5 : 13));
}

}  // namespace

std::string NarrowValue(const Registry& registry, const std::string& key, const char* name) {
    std::string text;
    const RegValue* stored = registry.valueAt(key, name);
    if (stored == nullptr) return text;
    // Takes the low byte of each two-byte unit and drops the high one, so 41 00 42 00 gives "AB".
    // An odd last byte is ignored, and the text needs no terminator.
    for (std::size_t i = 0; i + 1 < stored->data.size(); i += 2) {
        if (stored->data[i] == 0 && stored->data[i + 1] == 0) break;
        text.push_back(char(stored->data[i]));
    }
    return text;
}

std::string StoredProfileKey(int32_t index) {
    char leaf[24];
    // Two digits are a minimum: 1 gives Config01 and 100 gives Config100.
    std::snprintf(leaf, sizeof leaf, "\\Config%02d", int(index));
    return std::string(kDriverConfigsKey) + leaf;
}

std::optional<StoredProfile> ReadStoredProfile(const Registry& registry, int32_t index) {
    if (index < 1) return std::nullopt;
    const std::string key = StoredProfileKey(index);
    if (!registry.keyExists(key)) return std::nullopt;
    StoredProfile profile;
    profile.name = NarrowValue(registry, key, "ConfigName");
    profile.ssid = NarrowValue(registry, key, "SSID");
    profile.clientName = NarrowValue(registry, key, "ClientName");
    // A number that can't be read becomes 0, and for WEPType that means an open profile.
    profile.eapType = int32_t(registry.dword(key, "EAPType").value_or(0));
    profile.wepType = registry.dword(key, "WEPType").value_or(0);
    profile.txPower = int32_t(registry.dword(key, "TxPower").value_or(0));
    profile.authType = int32_t(registry.dword(key, "AuthType").value_or(0));
    profile.powerSave = int32_t(registry.dword(key, "PowerSave").value_or(0));
    profile.bitRate = int32_t(registry.dword(key, "BitRate").value_or(0));
    profile.radioMode = int32_t(registry.dword(key, "RadioMode").value_or(0));
    profile.preSharedKeyBlock = ReadBlock(registry, key, "Save3", znwlan::kSeedSave3);
    profile.wepKeyBlock = ReadBlock(registry, key, "Save4", znwlan::kSeedSave4);
    return profile;
}

JoinOutcome Answer(const StoredProfile& profile, const AccessPoint& accessPoint) {
    const Offer offer = OfferOf(profile.wepType);
    // Has to precede Takes, which would report an EAP profile as SecurityMismatch; that outcome is
    // left for EAP against an open access point.
    if (offer == Offer::Eap && accessPoint.security != Security::Open) return JoinOutcome::NotAuthenticated;
    if (!Takes(accessPoint.security, offer)) return JoinOutcome::SecurityMismatch;
    switch (offer) {
        case Offer::Open:
            return JoinOutcome::Joined;
        case Offer::Wep: {
            auto expected = WepKeyBytes(accessPoint.key);
            // An access point key that isn't valid hexadecimal matches nothing, and neither does a
            // profile without a slot in use, whose key is empty.
            const bool same = expected && TransmitKey(profile.wepKeyBlock) == *expected;
            return same ? JoinOutcome::Joined : JoinOutcome::AuthenticationFailed;
        }
        case Offer::Wpa:
        case Offer::Wpa2: {
            const char* text = reinterpret_cast<const char*>(profile.preSharedKeyBlock.data() + kBlockData);
            // The bound stops the scan at the end of the content when the text fills all 120 bytes
            // without a NUL.
            const bool same = std::string(text, strnlen(text, kBlockDataBytes)) == accessPoint.key;
            return same ? JoinOutcome::Joined : JoinOutcome::NotAuthenticated;
        }
        case Offer::Eap:
            break;
    }
    return JoinOutcome::NotAuthenticated;
}

}  // namespace sim
