// The simulated handheld's world as the library meets it through the platform seam: the
// driver's status answers for each way a profile meets the access points, the supplicant
// following a radio switch on the virtual clock, and the network stack's rebind and
// adapter list.
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_image.h"
#include "platform/platform.h"
#include "radiocfg/scrambler.h"
#include "sim/radio_status.h"
#include "support/handheld.h"

namespace {

constexpr uint32_t kApplyConfig = 0xFFFEDA40;
constexpr uint32_t kSetRadio = 0xFFFEDA41;
constexpr uint32_t kGetStatus = 0xFFFEDA44;
// First word of the buffer for both apply and radio commands; a status query sends 0 in its place.
constexpr uint32_t kCommandWord = 0xFFFEDA46;
// The supplicant's "suppRunning" value lives here. The tests read it to see whether the supplicant
// has followed the radio.
constexpr const char* kGlobalConfig = "Comm\\SDCCF10G1\\Parms\\Configs\\GlobalConfig";
// Parameters of the first module's adapter. A change to "EnableDHCP" or "IpAddress" here shows in
// the adapter list after a rebind, not before.
constexpr const char* kTcpIp40 = "Comm\\SDCSD40N1\\Parms\\TcpIp";

// A radio profile in plain form. writeProfile turns it into the registry values, including the two
// scrambled key blocks, so a test can name keys as text or bytes.
struct Profile {
    std::string ssid;
    // The cases below use 0 for open, 1 or 8 with a WEP key, 3 for WPA and 5 for WPA2 with a
    // pre-shared key, and 2 together with an EAP type.
    uint32_t wepType = 0;
    int32_t eapType = 0;
    std::string preSharedKey;  // into Save3
    struct WepSlot {
        std::vector<uint8_t> key;  // 5 or 13 bytes; none: an empty slot
        // The marked slot's key is the one that must fit the access point. With no slot marked,
        // the first slot that holds a key counts.
        bool transmit;
    };
    std::vector<WepSlot> wepSlots;  // Save4's slots from slot 1
};

Profile Open(const std::string& ssid) { return Profile{ssid, 0, 0, "", {}}; }
Profile Psk(const std::string& ssid, const std::string& key, uint32_t wepType = 3) {
    return Profile{ssid, wepType, 0, key, {}};
}
// The single key is left unmarked, so these profiles depend on the rule that the first slot in use
// transmits when none is marked.
Profile Wep(const std::string& ssid, const std::vector<uint8_t>& key, uint32_t wepType = 1) {
    return Profile{ssid, wepType, 0, "", {{key, false}}};
}
Profile WepSlots(const std::string& ssid, const std::vector<Profile::WepSlot>& slots) {
    return Profile{ssid, 1, 0, "", slots};
}
Profile Eap(const std::string& ssid) { return Profile{ssid, 2, 1, "", {}}; }

sim::AccessPoint Secured(const std::string& ssid, sim::Security security, const std::string& key, uint8_t tag) {
    sim::AccessPoint ap;
    ap.ssid = ssid;
    ap.security = security;
    ap.key = key;
    ap.mac = {0x00, 0x17, 0x9A, tag, tag, tag};
    ap.ip = {10, tag, 0, 1};
    ap.leaseAddress = {10, tag, 0, 50};
    return ap;
}

// Talks to the simulated driver and network stack through platform calls, as the library would,
// while the tests change the surroundings directly through device and reg. The helpers hide buffer
// layouts, so a test reads as profile in, status or address out.
class SimWorld : public testsupport::HandheldTest {
protected:
    // Appends a WEP network behind the two of the default air, so the tests can count on index 0
    // for ZN-Office, 1 for ZN-Guest and 2 for ZN-Legacy. The WEP key is given as ten hex digits in
    // mixed case, which stand for five bytes.
    SimWorld() {
        sim::AccessPoint wep;
        wep.ssid = "ZN-Legacy";
        wep.security = sim::Security::Wep;
        wep.key = "0A1b2C3d4E";
        wep.mac = {0x00, 0x17, 0x9A, 0x70, 0x80, 0x90};
        wep.ip = {172, 16, 0, 1};
        wep.leaseAddress = {172, 16, 0, 40};
        device.air.accessPoints.push_back(wep);
    }

    // The zero is a fixed part of the name, so the index must be a single digit: 3 gives Config03,
    // but 10 would give Config010.
    static std::string ConfigKey(int index) {
        return std::string(testsupport::kConfigsKey) + "\\Config0" + std::to_string(index);
    }

    // Changes the registry alone. The driver keeps working with what it took earlier until a
    // configuration is applied or the radio is switched on, and some tests rely on that gap.
    void writeProfile(int index, const Profile& p) {
        const std::string key = ConfigKey(index);
        reg.setString(key, "ConfigName", "Profile" + std::to_string(index));
        reg.setString(key, "SSID", p.ssid);
        reg.setString(key, "ClientName", "Client" + std::to_string(index));
        reg.setDword(key, "WEPType", p.wepType);
        reg.setDword(key, "EAPType", uint32_t(p.eapType));
        std::vector<uint8_t> save3(128, 0), save4(128, 0);
        // The key text starts after a four-byte head and the rest of the block stays zero. Nothing
        // checks the length, so a key must fit into the 124 bytes that remain.
        std::memcpy(save3.data() + 4, p.preSharedKey.data(), p.preSharedKey.size());
        for (std::size_t n = 0; n < p.wepSlots.size(); ++n) {
            // Slots are 20 bytes each behind a four-byte head: the third slot (n = 2) starts at
            // byte 44 and its key at byte 48. The 128-byte block has room for six.
            uint8_t* slot = save4.data() + 4 + 20 * n;
            // Inside the loop this name hides the registry path; the setValue calls after the loop
            // mean the path again.
            const auto& key = p.wepSlots[n].key;
            // An empty slot stays all zero but keeps its place, so the keys after it do not move
            // up.
            if (key.empty()) continue;
            // Length code: 1 for a 5-byte key, 2 for any other length, which is why a key must
            // have 5 or 13 bytes.
            slot[0] = key.size() == 5 ? 1 : 2;
            slot[1] = p.wepSlots[n].transmit ? 1 : 0;
            std::memcpy(slot + 4, key.data(), key.size());
        }
        // Scrambling works in place and must come after the blocks are filled. Each block has its
        // own seed; with the seeds swapped the driver would read other keys and the Joined cases
        // would fail.
        znwlan::ScrambleBlock(save3.data(), znwlan::kSeedSave3);
        znwlan::ScrambleBlock(save4.data(), znwlan::kSeedSave4);
        reg.setValue(key, "Save3", platform::kRegBinary, save3);
        reg.setValue(key, "Save4", platform::kRegBinary, save4);
    }

    // One exchange with "SSI1:", laid out as the library's driver channel lays it out.
    static bool request(uint32_t code, uint32_t word, uint8_t* buffer, uint32_t size) {
        // The device is opened for this one exchange and closed again whether the control call
        // succeeds or not. A false result can therefore mean a failed open as well as a refused
        // request.
        platform::DeviceHandle handle;
        if (!platform::DeviceOpen(testsupport::S("SSI1:").data(), platform::DeviceShare::None, platform::DeviceDisposition::OpenExisting,
                                  &handle))
            return false;
        // Overwrites the first four bytes of the caller's buffer, so the buffer must hold at least
        // four and any argument belongs at offset 4.
        znwlan::StoreLe32(buffer, word);
        uint32_t returned = 0;
        // No input buffer is passed: the one buffer carries the request in and the answer out.
        const bool ok = platform::DeviceControl(handle, code, nullptr, 0, buffer, size, &returned);
        platform::DeviceClose(handle);
        return ok;
    }

    // Eight bytes go out: the command word, then the argument as a little-endian word. An argument
    // of -1 travels as 0xFFFFFFFF.
    static bool command(uint32_t code, int32_t argument) {
        uint8_t buffer[8];
        znwlan::StoreLe32(buffer + 4, uint32_t(argument));
        return request(code, kCommandWord, buffer, sizeof buffer);
    }

    // Stores the index as well as sending it, because switching the radio on later takes its
    // profile from "ActiveConfig". A failed ASSERT here ends this helper but not the test that
    // called it.
    void activate(int index) {
        reg.setDword(testsupport::kConfigsKey, "ActiveConfig", uint32_t(index));
        ASSERT_TRUE(command(kApplyConfig, index));
    }

    // Asks for the 131-byte record that follows the leading word, hence 4 + 131 = 135 bytes. The
    // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    static sim::RadioStatus status() {
        uint8_t buffer[135];
        // A filler other than zero makes bytes the driver did not write stand out. Without it, the
        // tests that expect zeros would pass on an untouched buffer.
        std::memset(buffer, 0xCC, sizeof buffer);
        EXPECT_TRUE(request(kGetStatus, 0, buffer, sizeof buffer));
        sim::RadioStatus answer;
        std::memcpy(&answer, buffer + 4, sizeof answer);
        return answer;
    }

    // Hands the list of adapter names to the network device as input; nothing comes back but
    // success or failure. The bytes go as they are, so a test can also pass a malformed list.
    static bool rebind(const std::vector<uint8_t>& multiString) {
        platform::DeviceHandle handle;
        if (!platform::DeviceOpen(testsupport::S("NDS0:").data(), platform::DeviceShare::ReadWrite, platform::DeviceDisposition::OpenAlways,
                                  &handle))
            return false;
        const bool ok = platform::DeviceControl(handle, 0x17002E, multiString.data(), uint32_t(multiString.size()),
                                                nullptr, 0, nullptr);
        platform::DeviceClose(handle);
        return ok;
    }

    // Widens plain ASCII names to two-byte characters, ends each name with a zero character and
    // the list with one more. {"A1"} becomes 41 00 31 00 00 00 00 00, and an empty list is just 00
    // 00.
    static std::vector<uint8_t> MultiString(const std::vector<std::string>& names) {
        std::vector<uint8_t> bytes;
        for (const auto& name : names) {
            for (char c : name) bytes.insert(bytes.end(), {uint8_t(c), 0});
            bytes.insert(bytes.end(), {0, 0});
        }
        bytes.insert(bytes.end(), {0, 0});
        return bytes;
    }

    static bool rebindAdapter(const std::string& name) { return rebind(MultiString({name})); }

    // The adapters as the IP helper reports them into the library's 3000-byte buffer.
    static std::vector<std::pair<std::string, std::string>> listed() {
        // A failing call gives an empty result, the same as a list without adapters. Tests that
        // take listed()[0] therefore need the call to succeed, and the overflow test calls
        // ListAdapters itself.
        platform::AdapterAddress entries[8];
        std::size_t count = 0;
        std::vector<std::pair<std::string, std::string>> result;
        if (platform::ListAdapters(3000, entries, 8, &count) != platform::kSuccess) return result;
        for (std::size_t i = 0; i < count; ++i) result.emplace_back(entries[i].name, entries[i].ipAddress);
        return result;
    }

    // Copies the raw bytes of a status field into an array, so that EXPECT_EQ compares the
    // contents and not two pointers. The field must have at least six bytes.
    static std::array<uint8_t, 6> Mac(const uint8_t* bytes) {
        std::array<uint8_t, 6> mac;
        std::memcpy(mac.data(), bytes, 6);
        return mac;
    }
    static std::array<uint8_t, 4> Ip(const uint8_t* bytes) {
        std::array<uint8_t, 4> ip;
        std::memcpy(ip.data(), bytes, 4);
        return ip;
    }
};

// The driver reports an absent access point as zeros, not as a missing field.
constexpr std::array<uint8_t, 6> kNoMac{};
constexpr std::array<uint8_t, 4> kNoIp{};

// Takes one profile slot through the ways of meeting an access point. Each case rewrites profile 3
// and applies it, so the result must not depend on the case before, and the driver's answer is
// checked together with the world's own outcome and lease.
TEST_F(SimWorld, StatusTellsHowTheAppliedProfileMetTheAccessPoints) {
    const std::vector<uint8_t> wepKey{0x0A, 0x1B, 0x2C, 0x3D, 0x4E};
    // Differs from the right key in the last byte alone, 4F for 4E, so a comparison that stopped
    // early would let it in.
    const std::vector<uint8_t> otherKey{0x0A, 0x1B, 0x2C, 0x3D, 0x4F};
    using Outcome = sim::JoinOutcome;
    // The states used here: 1 without an access point, 2 associated but not authenticated, 3
    // joined. A refused profile and an unknown network both give 1, so the outcome is needed to
    // tell them apart.
    struct Case {
        const char* what;
        Profile profile;
        int32_t state;
        int accessPoint;  // index into the air, -1 none
        Outcome outcome;
    } cases[] = {
        {"unknown SSID", Open("Nowhere"), 1, -1, Outcome::NoAccessPoint},
        {"pre-shared key", Psk("ZN-Office", "correct horse battery"), 3, 0, Outcome::Joined},
        {"pre-shared key, WEPType 5", Psk("ZN-Office", "correct horse battery", 5), 3, 0, Outcome::Joined},
        {"wrong pre-shared key: associated, the handshake fails", Psk("ZN-Office", "correct horse battery!"), 2, 0,
         Outcome::NotAuthenticated},
        {"open profile for a WPA network: refused", Open("ZN-Office"), 1, -1, Outcome::SecurityMismatch},
        {"open profile for a WEP network: refused", Open("ZN-Legacy"), 1, -1, Outcome::SecurityMismatch},
        {"open profile for a WPA2-only network: refused", Open("ZN-Wpa2"), 1, -1, Outcome::SecurityMismatch},
        {"WPA profile for a WPA2-only network: refused", Psk("ZN-Wpa2", "wpa2 only please"), 1, -1,
         Outcome::SecurityMismatch},
        {"WPA2 profile for a WPA2-only network", Psk("ZN-Wpa2", "wpa2 only please", 5), 3, 3, Outcome::Joined},
        {"WPA2 profile for a WPA-only network: refused", Psk("ZN-Wpa", "wpa only please", 5), 1, -1,
         Outcome::SecurityMismatch},
        {"WPA profile for a WPA-only network", Psk("ZN-Wpa", "wpa only please"), 3, 4, Outcome::Joined},
        {"WEP profile for an open network: refused", Wep("ZN-Guest", {0x0A, 0x1B, 0x2C, 0x3D, 0x4E}), 1, -1,
         Outcome::SecurityMismatch},
        {"EAP profile", Eap("ZN-Office"), 2, 0, Outcome::NotAuthenticated},
        {"open network", Open("ZN-Guest"), 3, 1, Outcome::Joined},
        {"WEP key", Wep("ZN-Legacy", wepKey), 3, 2, Outcome::Joined},
        {"WEP key, WEPType 8", Wep("ZN-Legacy", wepKey, 8), 3, 2, Outcome::Joined},
        {"wrong WEP key: authentication fails", Wep("ZN-Legacy", otherKey), 1, -1, Outcome::AuthenticationFailed},
        {"104-bit key for a 40-bit network", Wep("ZN-Legacy", std::vector<uint8_t>(13, 0x0A)), 1, -1,
         Outcome::AuthenticationFailed},
        {"right WEP key in the transmit slot",
         WepSlots("ZN-Legacy", {{otherKey, false}, {{}, false}, {wepKey, true}}), 3, 2, Outcome::Joined},
        {"right WEP key, another transmits", WepSlots("ZN-Legacy", {{wepKey, false}, {otherKey, true}}), 1, -1,
         Outcome::AuthenticationFailed},
        {"right WEP key transmits before another", WepSlots("ZN-Legacy", {{wepKey, true}, {otherKey, false}}), 3, 2,
         Outcome::Joined},
        {"none transmits: the first in use",
         WepSlots("ZN-Legacy", {{{}, false}, {wepKey, false}, {otherKey, false}}), 3, 2, Outcome::Joined},
        {"pre-shared key for a WEP network: refused", Psk("ZN-Legacy", "0A1b2C3d4E"), 1, -1,
         Outcome::SecurityMismatch},
    };
    // These two come behind the three that are already there, at index 3 and 4, as the table
    // expects. Both must be in the air before the first case is applied.
    device.air.accessPoints.push_back(Secured("ZN-Wpa2", sim::Security::Wpa2Psk, "wpa2 only please", 0x31));
    device.air.accessPoints.push_back(Secured("ZN-Wpa", sim::Security::WpaPsk, "wpa only please", 0x32));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeProfile(3, c.profile);
        activate(3);
        const sim::RadioStatus s = status();
        EXPECT_EQ(s.state.get(), c.state);
        EXPECT_STREQ(s.profileName, "Profile3");
        EXPECT_STREQ(s.clientName, "Client3");
        EXPECT_EQ(s.eapType.get(), c.profile.eapType);
        EXPECT_EQ(Mac(s.clientMac), device.world.clientMac);
        // The driver leaves the client's address at zero even when joined; the leased address
        // shows in the adapter list.
        EXPECT_EQ(Ip(s.clientIp), kNoIp);
        const sim::AccessPoint* ap = c.accessPoint < 0 ? nullptr : &device.air.accessPoints[c.accessPoint];
        EXPECT_EQ(Mac(s.apMac), ap ? ap->mac : kNoMac);
        // The MAC is known from association on, the address only once joined. With the wrong
        // pre-shared key (state 2) the record has ZN-Office's MAC but a zero address.
        EXPECT_EQ(Ip(s.apIp), ap && c.state == 3 ? ap->ip : kNoIp);
        EXPECT_EQ(device.world.lease().has_value(), c.state == 3);
        EXPECT_EQ(device.world.outcome(), c.outcome);
    }
}

// No profile is applied, so the state is 1 and the figures must come through without any
// association.
TEST_F(SimWorld, StatusCarriesTheDriversOwnFiguresAndNothingInItsUninterpretedAreas) {
    device.world.clientMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    device.world.driverVersion = 0x00040201;
    // Seven different values show up a swapped field, and the negative one shows that the sign
    // survives.
    device.world.driverValues = {1, 2, -3, 4, 5, 6, 7};
    const sim::RadioStatus s = status();
    EXPECT_EQ(s.state.get(), 1);
    EXPECT_EQ(Mac(s.clientMac), device.world.clientMac);
    EXPECT_EQ(s.driverVersion.getUnsigned(), 0x00040201u);
    const int32_t values[] = {s.driverValue1.get(), s.driverValue2.get(), s.driverValue3.get(), s.driverValue4.get(),
                              s.driverValue5.get(), s.driverValue6.get(), s.driverValue7.get()};
    EXPECT_EQ(std::vector<int32_t>(values, values + 7), std::vector<int32_t>({1, 2, -3, 4, 5, 6, 7}));
    // status() fills its buffer with 0xCC first, so zeros here mean that the driver wrote them.
    EXPECT_EQ(std::vector<uint8_t>(s.notInterpreted1, s.notInterpreted1 + 17), std::vector<uint8_t>(17, 0));
    EXPECT_EQ(std::vector<uint8_t>(s.notInterpreted2, s.notInterpreted2 + 4), std::vector<uint8_t>(4, 0));
}

TEST_F(SimWorld, ThirdPartyConfigJoinsNothingAndTheGlobalSettingsChangeNoAssociation) {
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    activate(3);
    // An argument of -1 applies the global settings; the association made just before must outlast
    // it.
    ASSERT_TRUE(command(kApplyConfig, -1));
    EXPECT_EQ(status().state.get(), 3);

    reg.setString(std::string(testsupport::kConfigsKey) + "\\ThirdPartyConfig", "ClientName", "Outsider");
    // Index 0 stands for the third-party configuration. Applying it drops the access point that
    // was still joined, and the names in the record come from the key "ThirdPartyConfig" instead
    // of a numbered one.
    activate(0);
    const sim::RadioStatus s = status();
    EXPECT_EQ(s.state.get(), 1);
    EXPECT_EQ(Mac(s.apMac), kNoMac);
    EXPECT_STREQ(s.profileName, "ThirdPartyConfig");
    EXPECT_STREQ(s.clientName, "Outsider");
}

TEST_F(SimWorld, ASwitchedOffRadioHasNoAccessPointAndSwitchingOnAppliesTheActiveConfigAgain) {
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    writeProfile(4, Open("ZN-Guest"));
    activate(3);
    // Switching off ends the association at once: the next status shows no access point and the
    // lease is gone.
    ASSERT_TRUE(command(kSetRadio, 0));
    EXPECT_FALSE(device.world.radioOn());
    sim::RadioStatus off = status();
    EXPECT_EQ(off.state.get(), 1);
    EXPECT_EQ(Mac(off.apMac), kNoMac);
    EXPECT_EQ(Ip(off.apIp), kNoIp);
    EXPECT_FALSE(device.world.lease());

    // Whatever was applied before, switching on takes "ActiveConfig" as it stands now.
    reg.setDword(testsupport::kConfigsKey, "ActiveConfig", 4);
    // Profile 3 was the last one applied, but profile 4 must be joined now, at index 1 of the air.
    ASSERT_TRUE(command(kSetRadio, 1));
    sim::RadioStatus on = status();
    EXPECT_EQ(on.state.get(), 3);
    EXPECT_STREQ(on.profileName, "Profile4");
    EXPECT_EQ(Mac(on.apMac), device.air.accessPoints[1].mac);
}

// The overrides let a test feed the library answers that the simulated radio would not give by
// itself, such as state 7 or -1.
TEST_F(SimWorld, ATestCanMakeTheDriverAnswerAnyRecordOrState) {
    for (int32_t state : {7, -1, 0}) {
        device.world.stateOverride = state;
        EXPECT_EQ(status().state.get(), state);
    }
    std::array<uint8_t, 131> record;
    // The low byte of i * 7 + 1 differs between neighbours, so a record shifted by one byte would
    // not match. At i = 37 the value 260 wraps to 4.
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(i * 7 + 1);
    // The state override of 0 is still set from the loop above. The comparison covers the whole
    // record, so it also proves that a full record takes precedence.
    device.world.statusOverride = record;
    uint8_t buffer[135] = {};
    ASSERT_TRUE(request(kGetStatus, 0, buffer, sizeof buffer));
    EXPECT_EQ(std::vector<uint8_t>(buffer + 4, buffer + 135), std::vector<uint8_t>(record.begin(), record.end()));
}

TEST_F(SimWorld, TheSupplicantFollowsARadioSwitchAfterItsDelayOnTheClock) {
    struct Case {
        // The supplicant's delay in milliseconds; no value means that it never follows.
        std::optional<uint32_t> delay;
        uint32_t from, to;
        // Each sleep is counted from the one before: 0, 799 and 1 look at 0, 799 and 800 ms after
        // the switch, just before and exactly at the delay.
        std::vector<std::pair<uint32_t, uint32_t>> sleepThenSuppRunning;
    } cases[] = {
        {800, 1, 0, {{0, 1}, {799, 1}, {1, 0}}},
        {800, 0, 1, {{0, 0}, {799, 0}, {1, 1}}},
        {0, 1, 0, {{0, 0}}},
        {std::nullopt, 1, 0, {{0, 1}, {100000, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay ? std::to_string(*c.delay) + " ms" : std::string("never"));
        // The cases share one device, so the starting value is set each time. The third case
        // leaves 0 behind, while the fourth must start from 1.
        reg.setDword(kGlobalConfig, "suppRunning", c.from);
        // Has to be set before the command, since with a delay of 0 the supplicant acts during the
        // command itself.
        device.supplicant.followDelayMs = c.delay;
        ASSERT_TRUE(command(kSetRadio, int32_t(c.to)));
        // Read straight after the command, before any sleep: a delay of 0 has acted already.
        for (const auto& [sleep, expected] : c.sleepThenSuppRunning) {
            if (sleep) device.clock.sleep(sleep);
            EXPECT_EQ(reg.dword(kGlobalConfig, "suppRunning"), expected);
        }
    }
}

TEST_F(SimWorld, TheSupplicantFollowsNoSwitchTheDriverRefused) {
    device.radio.refuseAll = true;
    EXPECT_FALSE(command(kSetRadio, 0));
    // Lets time pass on the clock, so that a follow-up that was merely delayed would show as well.
    device.clock.sleep(5000);
    EXPECT_EQ(reg.dword(kGlobalConfig, "suppRunning"), 1u);
    EXPECT_TRUE(device.world.radioOn());
}

TEST_F(SimWorld, ARebindTakesTheStaticAddressOfTheAdaptersKey) {
    reg.setDword(kTcpIp40, "EnableDHCP", 0);
    reg.setString(kTcpIp40, "IpAddress", "192.168.5.9");
    // The registry already holds the address, but the adapter does not take it before the rebind.
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"SDCSD40N1", "0.0.0.0"}}));
    ASSERT_TRUE(rebindAdapter("SDCSD40N1"));
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"SDCSD40N1", "192.168.5.9"}}));
    EXPECT_EQ(device.network.rebinds, std::vector<std::vector<std::string>>{{"SDCSD40N1"}});

    // 256 does not fit into one part of an IPv4 address. The rebind still succeeds, and the
    // adapter loses its earlier address instead of keeping it.
    reg.setString(kTcpIp40, "IpAddress", "192.168.5.256");
    ASSERT_TRUE(rebindAdapter("SDCSD40N1"));
    EXPECT_EQ(listed()[0].second, "0.0.0.0");
}

// As the device's stack does: the radio's adapter asks DHCP when the radio reports media
// connect, gives the address up at disconnect, and takes the lease again at a rebind.
TEST_F(SimWorld, TheRadiosAdapterTakesItsLeaseAtMediaConnectAndGivesItUpAtDisconnect) {
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    writeProfile(4, Psk("ZN-Office", "wrong horse battery"));
    writeProfile(5, Open("ZN-Guest"));
    // Reads the list anew at each call, so every check sees the adapter as it is after the step
    // before it.
    const auto address = [] { return listed()[0].second; };
    activate(3);
    EXPECT_EQ(address(), "10.0.0.17");
    // A rebind while joined must bring the same lease back, not leave the adapter without an
    // address.
    ASSERT_TRUE(rebindAdapter("SDCSD40N1"));
    EXPECT_EQ(address(), "10.0.0.17");

    activate(4);  // associated, not authenticated: no media connect
    EXPECT_EQ(address(), "0.0.0.0");
    // A rebind cannot fetch a lease without a media connect.
    ASSERT_TRUE(rebindAdapter("SDCSD40N1"));
    EXPECT_EQ(address(), "0.0.0.0");

    activate(3);
    ASSERT_TRUE(command(kSetRadio, 0));
    EXPECT_EQ(address(), "0.0.0.0");
    // "ActiveConfig" is still 3 from the last activate, so the radio rejoins ZN-Office and the
    // adapter gets its address without a rebind.
    ASSERT_TRUE(command(kSetRadio, 1));
    EXPECT_EQ(address(), "10.0.0.17");

    activate(5);  // another access point: a new lease
    EXPECT_EQ(address(), "192.168.8.23");

    // An access point whose DHCP server does not answer lets the radio in without an address.
    device.air.accessPoints[1].dhcp = false;
    // Applying the same profile again makes the radio join anew, and this is when the missing DHCP
    // answer takes effect.
    activate(5);
    EXPECT_EQ(device.world.state(), 3);
    EXPECT_EQ(address(), "0.0.0.0");
}

TEST_F(SimWorld, AStaticAddressComesWithARebindAndStaysThroughTheMedia) {
    reg.setDword(kTcpIp40, "EnableDHCP", 0);
    reg.setString(kTcpIp40, "IpAddress", "192.168.5.9");
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    activate(3);
    // Joining alone does not bring a static address; the adapter still waits for its rebind.
    EXPECT_EQ(listed()[0].second, "0.0.0.0");
    ASSERT_TRUE(rebindAdapter("SDCSD40N1"));
    EXPECT_EQ(listed()[0].second, "192.168.5.9");
    // Unlike a lease, the static address stays when the radio goes off.
    ASSERT_TRUE(command(kSetRadio, 0));
    EXPECT_EQ(listed()[0].second, "192.168.5.9");
    ASSERT_TRUE(command(kSetRadio, 1));
    EXPECT_EQ(listed()[0].second, "192.168.5.9");
}

TEST_F(SimWorld, TheSecondModulesAdapterTakesTheLeaseWhenTheDipSwitchSaysItIsFitted) {
    // With 2 stored here a second adapter joins the list. It gets the lease, and the first stays
    // listed without an address.
    reg.setDword("QARN\\DIPSW", "Wifi", 2);
    writeProfile(3, Open("ZN-Guest"));
    activate(3);
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"SDCSD40N1", "0.0.0.0"},
                                                                          {"SDCSD30AG1", "192.168.8.23"}}));
}

// What a program of a device folder does at its next export when another changed the world:
// the radio is resumed from its kept state in the world as it is now.
TEST_F(SimWorld, ARadioResumedInAChangedWorldLosesItsAccessPointAndFindsItAgain) {
    using Outcome = sim::JoinOutcome;
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    activate(3);
    // Refers to the first element of the vector, which the "removed" step erases. The steps that
    // use it must therefore stand before that one.
    sim::AccessPoint& office = device.air.accessPoints[0];
    const auto address = [] { return listed()[0].second; };
    // The steps build on each other: each starts from the air and the radio state that the one
    // before left, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool cardPresent;
        int32_t state;
        Outcome outcome;
        const char* address;
    } steps[] = {
        {"nothing changed", [] {}, true, 3, Outcome::Joined, "10.0.0.17"},
        {"out of range", [&] { office.inRange = false; }, true, 1, Outcome::NoAccessPoint, "0.0.0.0"},
        {"still away", [] {}, true, 1, Outcome::NoAccessPoint, "0.0.0.0"},
        {"back in range", [&] { office.inRange = true; }, true, 3, Outcome::Joined, "10.0.0.17"},
        {"its key changed", [&] { office.key = "a new key at last"; }, true, 2, Outcome::NotAuthenticated, "0.0.0.0"},
        {"its key back", [&] { office.key = "correct horse battery"; }, true, 3, Outcome::Joined, "10.0.0.17"},
        {"WPA2 only, the profile is WPA", [&] { office.security = sim::Security::Wpa2Psk; }, true, 1,
         Outcome::SecurityMismatch, "0.0.0.0"},
        {"WPA and WPA2 again", [&] { office.security = sim::Security::Psk; }, true, 3, Outcome::Joined, "10.0.0.17"},
        {"removed", [&] { device.air.accessPoints.erase(device.air.accessPoints.begin()); }, true, 1,
         Outcome::NoAccessPoint, "0.0.0.0"},
        {"added again", [&] { device.air.accessPoints.insert(device.air.accessPoints.begin(), sim::DefaultAir().accessPoints[0]); },
         true, 3, Outcome::Joined, "10.0.0.17"},
        {"card pulled", [] {}, false, 1, Outcome::CardOut, "0.0.0.0"},
        {"card still out", [] {}, false, 1, Outcome::CardOut, "0.0.0.0"},
        {"card inserted: the driver comes up with ActiveConfig", [] {}, true, 3, Outcome::Joined, "10.0.0.17"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Taken before the change, so that resume meets a world that differs from the one the
        // state was kept in.
        const sim::RadioWorld::RunState kept = device.world.runState();
        step.change();
        device.world.resume(kept, step.cardPresent);
        EXPECT_EQ(device.world.state(), step.state);
        EXPECT_EQ(device.world.outcome(), step.outcome);
        EXPECT_EQ(address(), step.address);
    }
}

TEST_F(SimWorld, ARoamToAnotherBssidTakesANewLease) {
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    activate(3);
    const sim::RadioWorld::RunState kept = device.world.runState();
    device.network.adapters[0].ipAddress = "0.0.0.0";  // what only a new media connect mends
    device.air.accessPoints[0].mac = {0x00, 0x17, 0x9A, 0x10, 0x20, 0x31};
    device.air.accessPoints[0].leaseAddress = {10, 0, 0, 18};
    device.world.resume(kept);
    EXPECT_EQ(Mac(status().apMac), device.air.accessPoints[0].mac);
    EXPECT_EQ(listed()[0].second, "10.0.0.18");
}

TEST_F(SimWorld, ARefusingAccessPointThatStaysAsItWasIsNotAskedAgain) {
    writeProfile(3, Open("ZN-Office"));
    activate(3);
    // The rest means something only if the access point has refused the open profile first.
    ASSERT_EQ(device.world.outcome(), sim::JoinOutcome::SecurityMismatch);
    const sim::RadioWorld::RunState kept = device.world.runState();
    // The profile is mended in the registry but not applied: the driver still has the old one.
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    // The air is unchanged, so the refusal stands. Had the radio read the registry again, it would
    // have joined with the mended profile and reported state 3.
    device.world.resume(kept);
    EXPECT_EQ(device.world.state(), 1);
    EXPECT_EQ(device.world.outcome(), sim::JoinOutcome::SecurityMismatch);
}

TEST_F(SimWorld, AStateKeptBeforeTheRadioMarkedItsAccessPointResumesAsItWas) {
    writeProfile(3, Psk("ZN-Office", "correct horse battery"));
    activate(3);
    sim::RadioWorld::RunState old = device.world.runState();
    // These four fields are put back to their empty values, as in a state that lacks them. The
    // association itself is left in place, and resume must not take the missing marks for a lost
    // access point.
    old.appliedIndex = 0;
    old.soughtSsid.reset();
    old.answeredBy.clear();
    old.outcome = sim::JoinOutcome::None;
    device.world.resume(old);
    EXPECT_EQ(device.world.state(), 3);
    EXPECT_EQ(Mac(status().apMac), device.air.accessPoints[0].mac);
}

TEST_F(SimWorld, ARebindNeedsAWellFormedMultiStringAndAPresentDevice) {
    std::vector<uint8_t> unterminated = MultiString({"SDCSD40N1"});
    // Cuts off the zero character that ends the list; the one that ends the name is still there.
    unterminated.resize(unterminated.size() - 2);
    EXPECT_FALSE(rebind(unterminated));
    EXPECT_FALSE(rebind(MultiString({})));
    // A refused rebind is not recorded either.
    EXPECT_TRUE(device.network.rebinds.empty());

    EXPECT_TRUE(rebind(MultiString({"SDCSD40N1", "SDCSD30AG1"})));
    // Two names in one call are one rebind with two entries.
    EXPECT_EQ(device.network.rebinds, (std::vector<std::vector<std::string>>{{"SDCSD40N1", "SDCSD30AG1"}}));

    device.network.present = false;
    EXPECT_FALSE(rebindAdapter("SDCSD40N1"));
    // Still the one from before: an absent device takes no rebind.
    EXPECT_EQ(device.network.rebinds.size(), 1u);
}

TEST_F(SimWorld, TheSecondModulesAdapterIsListedWhenTheDipSwitchSaysItIsFitted) {
    reg.setDword("QARN\\DIPSW", "Wifi", 2);
    reg.setDword("Comm\\SDCSD30AG1\\Parms\\TcpIp", "EnableDHCP", 0);
    reg.setString("Comm\\SDCSD30AG1\\Parms\\TcpIp", "IpAddress", "10.1.2.3");
    ASSERT_TRUE(rebindAdapter("SDCSD30AG1"));
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, std::string>>{{"SDCSD40N1", "0.0.0.0"},
                                                                          {"SDCSD30AG1", "10.1.2.3"}}));
}

TEST_F(SimWorld, TheAdapterListFailsWhenItNeedsMoreThanTheCallersBuffer) {
    device.network.adapters = {{"A1", "10.0.0.1"}, {"A2", "10.0.0.2"}, {"A3", "10.0.0.3"}, {"A4", "10.0.0.4"}};
    EXPECT_EQ(listed().size(), 4u);  // 4 x 640 bytes fit in 3000
    device.network.adapters.push_back({"A5", "10.0.0.5"});
    // Calls the platform directly, because listed() would turn the failure into an empty list.
    // Five adapters need 5 x 640 = 3200 bytes: 3000 is too small, and exactly 3200 is enough.
    platform::AdapterAddress entries[8];
    std::size_t count = 0;
    EXPECT_EQ(platform::ListAdapters(3000, entries, 8, &count), platform::kBufferOverflow);
    EXPECT_EQ(platform::ListAdapters(3200, entries, 8, &count), platform::kSuccess);
    EXPECT_EQ(count, 5u);
}

}  // namespace
