/*
 * Turns a simulated handheld's run-time state into JSON text and back, and moves it between a live
 * device and a plain RuntimeState. On the way out, CaptureRuntime's result goes into a RuntimeFile
 * that FormatRuntimeJson writes through FormatState. On the way in, ParseRuntimeJson fills a
 * RuntimeFile through ReadState, stateFor picks the state whose digest equals the one
 * RegistryDigest gives, and ResumeRuntime puts it into a device. BringUpFromRegistry is the start
 * without a kept state. FormatState and ReadState share their member names by hand, so a change to
 * one needs the same change in the other.
 */
#include "devicefolder/runtime_state.h"

#include <cstdio>

#include "devicefolder/json_document.h"

namespace devicefolder {
namespace {

using Ordered = nlohmann::ordered_json;
using Pointer = JsonPointer;

// Leads every digest, so that one made by another method cannot pass for an equal one; stateFor
// compares the whole text, this part included.
constexpr const char* kDigestKind = "fnv1a64:";
// A device clock below this cannot wrap however long a program sleeps on it.
constexpr uint64_t kLatestClockMs = uint64_t(1) << 53;
// More than the driver and the network stack ever hold.
constexpr std::size_t kMostSupplicantChanges = 64;
constexpr std::size_t kMostAdapters = 16;
constexpr std::size_t kLongestAdapterName = 259;  // the IP helper's AdapterName, without its NUL
constexpr std::size_t kLongestDriverText = 64;

// The driver's texts are bytes of the device's code page. Each byte is kept as the character
// of the same number, so that every byte comes back as it was and ASCII reads as itself.
std::string BytesAsText(const std::string& bytes) {
    // Byte 0xE9 becomes 0xC3 0xA9: its top two bits go into the lead byte, its low six into the
    // trailing one. The result is well-formed UTF-8 for any input and at most twice as long.
    std::string utf8;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xC0 | c >> 6);
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// Undoes BytesAsText. A character above U+00FF has no byte to become, so it is refused rather than
// cut down to one.
std::string TextAsBytes(const Json& value, const Pointer& where) {
    const std::string utf8 = Text(value, where);
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = uint8_t(utf8[i]);
        if (c < 0x80) {
            bytes += char(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() && (uint8_t(utf8[i + 1]) & 0xC0) == 0x80) {
            // 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9. The leads 0xC2 and 0xC3 cover exactly
            // U+0080 to U+00FF, so two bits of the lead are enough. The ++i steps over the
            // trailing byte, which the loop would otherwise refuse as a character of its own.
            bytes += char((c & 0x03) << 6 | (uint8_t(utf8[++i]) & 0x3F));
        } else {
            Refuse(where, "expected characters U+0000 to U+00FF, one for each byte the driver holds");
        }
    }
    return bytes;
}

// The length is checked after decoding, so it counts driver bytes and not file bytes: 64 bytes
// above 0x7F pass, though they take 128 bytes in the JSON.
std::string DriverText(const Json& value, const Pointer& where) {
    std::string bytes = TextAsBytes(value, where);
    if (bytes.size() > kLongestDriverText)
        Refuse(where, "the driver holds at most " + std::to_string(kLongestDriverText) + " bytes here");
    return bytes;
}

// The limit given for appliedIndex when it is read, which also keeps its cast to int32_t from
// losing anything.
constexpr uint64_t kMostProfiles = 20;

// Serves both writing and reading. The names are part of the file format: after renaming one,
// files that hold the old name are refused. A new outcome needs a row here, or it is written as
// "none".
constexpr std::pair<sim::JoinOutcome, const char*> kJoinOutcomeNames[] = {
    {sim::JoinOutcome::None, "none"},
    {sim::JoinOutcome::Joined, "joined"},
    {sim::JoinOutcome::NoAccessPoint, "noAccessPoint"},
    {sim::JoinOutcome::SecurityMismatch, "securityMismatch"},
    {sim::JoinOutcome::AuthenticationFailed, "authenticationFailed"},
    {sim::JoinOutcome::NotAuthenticated, "notAuthenticated"},
    {sim::JoinOutcome::CardOut, "cardOut"},
};

const char* JoinOutcomeName(sim::JoinOutcome outcome) {
    for (const auto& [kind, name] : kJoinOutcomeNames)
        if (kind == outcome) return name;
    return "none";
}

// An unknown name is refused instead of being taken for None, so a misspelt outcome does not pass
// unnoticed. The function has no return after Refuse and relies on it not coming back.
sim::JoinOutcome ReadJoinOutcome(const Json& value, const Pointer& where) {
    const std::string name = Text(value, where);
    for (const auto& [kind, known] : kJoinOutcomeNames)
        if (name == known) return kind;
    Refuse(where, "expected how the radio last joined: none, joined, noAccessPoint, securityMismatch, "
                  "authenticationFailed, notAuthenticated or cardOut");
}

// The ordered JSON type keeps members in the order they are added here. The driver's texts go
// through BytesAsText; an SSID that is not set is written as null, so its member is still there.
Ordered FormatState(const std::string& registry, const RuntimeState& state) {
    Ordered document;
    document["registry"] = registry;
    document["clockMs"] = state.clockMs;
    const auto& radio = state.radio;
    document["radio"] = {{"on", radio.radioOn},
                         {"profileName", BytesAsText(radio.profileName)},
                         {"clientName", BytesAsText(radio.clientName)},
                         {"eapType", radio.eapType},
                         {"accessPoint", radio.accessPointSsid ? Ordered(BytesAsText(*radio.accessPointSsid)) : Ordered()},
                         {"authenticated", radio.authenticated},
                         {"appliedIndex", radio.appliedIndex},
                         {"soughtSsid", radio.soughtSsid ? Ordered(BytesAsText(*radio.soughtSsid)) : Ordered()},
                         {"answeredBy", BytesAsText(radio.answeredBy)},
                         {"outcome", JoinOutcomeName(radio.outcome)},
                         {"cardIn", radio.cardIn}};
    Ordered& changes = document["supplicant"] = Ordered::array();
    for (const auto& change : radio.supplicantChanges)
        changes.push_back({{"suppRunning", change.suppRunning}, {"atMs", change.at}});
    // Adding this member may move the earlier ones, since ordered_json keeps them in a vector, so
    // the changes reference must not be used from here on.
    Ordered& adapters = document["adapters"] = Ordered::array();
    for (const auto& adapter : state.adapters) adapters.push_back({{"name", adapter.name}, {"ipAddress", adapter.ipAddress}});
    return document;
}

// Reads one state and hands its digest back through registry. The digest is taken as plain text:
// one of an odd form simply matches no registry file later. With previousAllowed false, "previous"
// is not among the listed members, which keeps the history one step deep.
RuntimeState ReadState(const Json& document, const Pointer& where, std::string& registry, bool previousAllowed) {
    if (previousAllowed)
        CheckMembers(document, where, {"registry", "clockMs", "radio", "supplicant", "adapters", "previous"});
    else
        CheckMembers(document, where, {"registry", "clockMs", "radio", "supplicant", "adapters"});
    // Returns a reference into object, so the document must outlive it. Like the other checks
    // here, it counts on Refuse not returning, since the next step dereferences member.
    auto required = [&](const Json& object, const Pointer& at, const char* name) -> const Json& {
        const Json* member = Member(object, name);
        if (member == nullptr) Refuse(at, std::string("expected a member \"") + name + "\"");
        return *member;
    };
    RuntimeState state;
    registry = Text(required(document, where, "registry"), where / "registry");
    state.clockMs = Unsigned(required(document, where, "clockMs"), where / "clockMs", kLatestClockMs);

    const Pointer at = where / "radio";
    const Json& radio = required(document, where, "radio");
    CheckMembers(radio, at,
                 {"on", "profileName", "clientName", "eapType", "accessPoint", "authenticated", "appliedIndex",
                  "soughtSsid", "answeredBy", "outcome", "cardIn"});
    state.radio.radioOn = Truth(required(radio, at, "on"), at / "on");
    state.radio.profileName = DriverText(required(radio, at, "profileName"), at / "profileName");
    state.radio.clientName = DriverText(required(radio, at, "clientName"), at / "clientName");
    const Json& eap = required(radio, at, "eapType");
    // The integer test comes first, as get<int64_t> would turn 25.5 into 25 without complaint. The
    // range is tested in 64 bits before narrowing, so 2147483648 is refused and does not wrap to a
    // negative type.
    if (!eap.is_number_integer() || eap.get<int64_t>() < INT32_MIN || eap.get<int64_t>() > INT32_MAX)
        Refuse(at / "eapType", "expected a 32-bit number");
    state.radio.eapType = int32_t(eap.get<int64_t>());
    const Json& ap = required(radio, at, "accessPoint");
    // The member must be present, but null is a valid value and leaves the SSID unset. For
    // soughtSsid below, null and a missing member both mean unset.
    if (!ap.is_null()) state.radio.accessPointSsid = DriverText(ap, at / "accessPoint");
    state.radio.authenticated = Truth(required(radio, at, "authenticated"), at / "authenticated");
    // Kept since the radio looks for its SSID again; a state kept before has none of them.
    if (const Json* index = Member(radio, "appliedIndex"))
        state.radio.appliedIndex = int32_t(Unsigned(*index, at / "appliedIndex", kMostProfiles));
    if (const Json* sought = Member(radio, "soughtSsid"); sought != nullptr && !sought->is_null())
        state.radio.soughtSsid = DriverText(*sought, at / "soughtSsid");
    if (const Json* mark = Member(radio, "answeredBy")) state.radio.answeredBy = DriverText(*mark, at / "answeredBy");
    if (const Json* outcome = Member(radio, "outcome")) state.radio.outcome = ReadJoinOutcome(*outcome, at / "outcome");
    if (const Json* card = Member(radio, "cardIn")) state.radio.cardIn = Truth(*card, at / "cardIn");

    const Json& changes = required(document, where, "supplicant");
    // The size is checked before the loop, so an oversized array is refused before any entry is
    // read.
    if (!changes.is_array() || changes.size() > kMostSupplicantChanges)
        Refuse(where / "supplicant", "expected an array of the supplicant's changes to come, at most " +
                                         std::to_string(kMostSupplicantChanges));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Pointer change = where / "supplicant" / i;
        CheckMembers(changes[i], change, {"suppRunning", "atMs"});
        // Entries keep the order of the array; their times are not compared with each other or
        // with clockMs.
        state.radio.supplicantChanges.push_back(
            {uint32_t(Unsigned(required(changes[i], change, "suppRunning"), change / "suppRunning", 1)),
             Unsigned(required(changes[i], change, "atMs"), change / "atMs", kLatestClockMs)});
    }

    const Json& adapters = required(document, where, "adapters");
    if (!adapters.is_array() || adapters.size() > kMostAdapters)
        Refuse(where / "adapters",
               "expected an array of the network stack's adapters, at most " + std::to_string(kMostAdapters));
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        const Pointer adapter = where / "adapters" / i;
        CheckMembers(adapters[i], adapter, {"name", "ipAddress"});
        const std::string name = Text(required(adapters[i], adapter, "name"), adapter / "name");
        if (name.empty() || name.size() > kLongestAdapterName)
            Refuse(adapter / "name", "an adapter's name holds 1 to " + std::to_string(kLongestAdapterName) + " bytes");
        const Json& address = required(adapters[i], adapter, "ipAddress");
        // Called for its check alone: its result is dropped and the address is kept as the text in
        // the file, so it is written back in the same spelling.
        Ipv4(address, adapter / "ipAddress");
        state.adapters.push_back({name, address.get<std::string>()});
    }
    return state;
}

}  // namespace

// Adapters are compared by position, so the same adapters in another order make the states
// unequal. A moved clock alone does so too.
bool RuntimeState::operator==(const RuntimeState& other) const {
    if (clockMs != other.clockMs || !(radio == other.radio) || adapters.size() != other.adapters.size()) return false;
    for (std::size_t i = 0; i < adapters.size(); ++i)
        if (adapters[i].name != other.adapters[i].name || adapters[i].ipAddress != other.adapters[i].ipAddress)
            return false;
    return true;
}

RuntimeState CaptureRuntime(const sim::Device& device) {
    RuntimeState state;
    state.clockMs = device.clock.now();
    state.radio = device.world.runState();
    state.adapters = device.network.adapters;
    return state;
}

// The clock is set first because the supplicant's changes in state.radio carry times on that
// clock.
void ResumeRuntime(const RuntimeState& state, sim::Device& device) {
    device.clock.resumeAt(state.clockMs);
    // The adapters first: a radio that finds the world changed tells the stack at once.
    device.network.adapters = state.adapters;
    // Whether the card is present comes from the device as it is now, while state.radio.cardIn
    // tells how it was when the state was captured.
    device.world.resume(state.radio, device.radio.present);
}

void BringUpFromRegistry(sim::Device& device, uint64_t clockMs) {
    device.clock.resumeAt(clockMs);
    device.world.bringUp();
    // Replaces whatever adapters the device had before the network stack comes up, so none of an
    // earlier state's addresses remain.
    device.network.adapters = sim::DefaultAdapters();
    device.network.bringUp();
}

// FNV-1a, eight bytes a turn: the loop's own steps would cost as much as the hash's.
std::string RegistryDigest(const std::vector<uint8_t>& registryFile) {
    // The product is meant to wrap modulo 2^64, which unsigned arithmetic guarantees. Changing the
    // constants or the order of XOR and multiply changes every digest, and kept states then no
    // longer match their registry.
    constexpr uint64_t kPrime = 0x100000001B3u;
    uint64_t hash = 0xCBF29CE484222325u;
    const uint8_t* byte = registryFile.data();
    const uint8_t* const end = byte + registryFile.size();
    // A file of 19 bytes takes two turns here and leaves three bytes to the loop below. The hash
    // is the same as from a single loop over all bytes.
    for (; end - byte >= 8; byte += 8)
        for (int i = 0; i < 8; ++i) hash = (hash ^ byte[i]) * kPrime;
    for (; byte != end; ++byte) hash = (hash ^ *byte) * kPrime;
    // Sixteen hex digits and the NUL. The zero padding keeps digests at one length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return kDigestKind + std::string(text);
}

// The current state is tried first, so it wins if both carry the same digest. The pointer leads
// into this RuntimeFile and is good only while that lives and is not reassigned. Null means that
// neither state fits.
const RuntimeState* RuntimeFile::stateFor(const std::string& digest) const {
    if (registry == digest) return &state;
    if (previous && previous->registry == digest) return &previous->state;
    return nullptr;
}

std::string FormatRuntimeJson(const RuntimeFile& file) {
    Ordered document = FormatState(file.registry, file.state);
    if (file.previous) document["previous"] = FormatState(file.previous->registry, file.previous->state);
    // With replace, ill-formed UTF-8 becomes U+FFFD where dump would otherwise throw. That can
    // concern texts stored unconverted, such as adapter names, but not those from BytesAsText.
    return document.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

bool ParseRuntimeJson(std::string_view text, RuntimeFile& file, std::string* error) {
    // Everything is read into a local value and moved to file only on success, so a failure
    // halfway, even inside "previous", leaves the caller's file whole. On success a document
    // without "previous" also clears the one file held.
    RuntimeFile read;
    const bool parsed = ReadJsonDocument(
        text,
        [&](const Json& document) {
            read.state = ReadState(document, Pointer(), read.registry, true);
            if (const Json* previous = Member(document, "previous")) {
                RuntimeFile::Previous before;
                // The pointer starts at /previous so that a refusal names the place within the
                // whole document.
                before.state = ReadState(*previous, Pointer("/previous"), before.registry, false);
                read.previous = std::move(before);
            }
        },
        error);
    if (parsed) file = std::move(read);
    return parsed;
}

}  // namespace devicefolder
