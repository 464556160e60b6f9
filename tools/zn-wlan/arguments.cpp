/*
 * Checks and converts the text of command-line arguments. Each validator wraps a function that
 * returns an empty string for good text and a message otherwise. PowerNumber and Milliseconds
 * convert without checking, so they need text whose form PowerValue or Seconds has already tested.
 * KeyProblem and CodePageProblem stand apart because they weigh an argument against something
 * else: the security kind and command, or the session's code page.
 */
#include "arguments.h"

#include <algorithm>

#include "ZN_WLanAPI.h"
#include "device_text.h"

namespace znwlan_cli {
namespace {

constexpr std::size_t kNameCharacters = 32;
constexpr std::size_t kAddRecordKeyCharacters = 33;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Four decimal parts of 0 to 255, without signs, spaces or leading zeros, which some
// stacks read as octal.
bool ParseDottedQuad(const std::string& text, uint32_t* address) {
    uint32_t value = 0;
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && (at >= text.size() || text[at++] != '.')) return false;
        const std::size_t start = at;
        uint32_t number = 0;
        while (at < text.size() && IsDigit(text[at]) && at - start < 3) number = number * 10 + uint32_t(text[at++] - '0');
        // The scan stops after three digits, so 1234 leaves a digit where a dot or the end must be
        // and is refused there.
        const std::size_t digits = at - start;
        if (digits == 0 || number > 255 || (digits > 1 && text[start] == '0')) return false;
        value = value << 8 | number;
    }
    if (at != text.size()) return false;
    if (address != nullptr) *address = value;
    return true;
}

std::string AddressProblem(const std::string& text) {
    if (ParseDottedQuad(text, nullptr)) return {};
    return "takes an IPv4 address of four numbers 0 to 255, such as 10.0.0.50";
}

bool AllOf(const std::string& text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }

}  // namespace

// A name outside the list comes back as open, so the text has to go through NamedChoice first.
int32_t SecurityCode(const std::string& name) {
    if (name == "wep") return ZNWLAN_SECURITY_WEP;
    if (name == "wpa-psk") return ZNWLAN_SECURITY_PSK;
    if (name == "wpa2-psk") return ZNWLAN_SECURITY_PSK_ALT;
    return ZNWLAN_SECURITY_OPEN;
}


CLI::Validator NamedChoice(const std::vector<std::string>& names) {
    std::string all;
    for (std::size_t i = 0; i < names.size(); ++i)
        all += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    // The function holds its own copies of the names and their list, as it runs after this call
    // has returned. It rewrites the text to the full name, which takes effect only through CLI11's
    // transform, not check.
    return CLI::Validator(
        [names, all](std::string& text) -> std::string {
            std::string folded = text;
            for (char& c : folded)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            std::vector<std::string> starting, containing;
            for (const std::string& name : names) {
                // An exact name wins at once, even if it also starts a longer one. The comma
                // assigns the name, then returns an empty string, meaning no problem.
                if (name == folded) return text = name, std::string();
                if (name.compare(0, folded.size(), folded) == 0) starting.push_back(name);
                else if (folded.size() >= 3 && name.find(folded) != std::string::npos) containing.push_back(name);
            }
            // Of the security names, wpa2 starts only wpa2-psk and is taken; wpa starts two and is
            // refused with both; we starts only wep but is under three characters, so wep is just
            // suggested.
            if (starting.size() == 1 && folded.size() >= 3) return text = starting[0], std::string();
            // Names that merely contain the text are suggested, never chosen, and only when no
            // name starts with it. Empty text would match every name, so it gets no suggestion.
            const std::vector<std::string>& meant = folded.empty() ? starting : starting.empty() ? containing : starting;
            std::string near;
            for (std::size_t i = 0; i < meant.size() && !folded.empty(); ++i)
                near += (i == 0 ? "" : i + 1 == meant.size() ? " or " : ", ") + meant[i];
            return "takes " + all + (near.empty() ? "" : "; did you mean " + near + "?");
        },
        "");
}

CLI::Validator Ipv4Address() {
    return CLI::Validator([](std::string& text) { return AddressProblem(text); }, "IPv4");
}

CLI::Validator SubnetMask() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint32_t mask = 0;
            if (!ParseDottedQuad(text, &mask)) return "takes a subnet mask such as 255.255.255.0";
            const uint32_t hostBits = ~mask;
            if (mask == 0 || (hostBits & (hostBits + 1)) != 0)
                return "takes a subnet mask whose one bits come first, such as 255.255.255.0 or 255.255.240.0";
            return {};
        },
        "MASK");
}

CLI::Validator AddressPair() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::vector<std::string> parts = SplitPair(text);
            // SplitPair adds no part after a trailing comma, so the last test is what refuses one.
            // Empty text gives no parts and stops here before back() is called on it. A leading
            // comma gives an empty first part, which AddressProblem refuses.
            if (parts.empty() || parts.size() > 2 || text.back() == ',')
                return "takes one or two IPv4 addresses, A or A,B";
            for (const std::string& part : parts) {
                std::string problem = AddressProblem(part);
                if (!problem.empty()) return problem + " (given A or A,B)";
            }
            return {};
        },
        "A[,B]");
}

CLI::Validator ProfileName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto wide = DecodeUtf8(text);
            if (!wide) return "is not valid UTF-8 text";
            // Counts characters, not bytes; the bytes depend on the device's code page, which
            // CodePageProblem checks with a session.
            const std::size_t characters = CodePoints(text);
            if (characters == 0 || characters > kNameCharacters)
                return "takes 1 to 32 characters; this one has " + std::to_string(characters);
            for (char16_t unit : *wide)
                if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0))
                    return "takes printable characters only, no control characters";
            // The library takes a name of spaces for none; an SSID of spaces names no network a
            // person could pick out.
            if (text.find_first_not_of(' ') == std::string::npos)
                return "takes a character other than a space; this one has only spaces";
            return {};
        },
        "1-32 characters");
}

CLI::Validator PowerValue() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::string problem = "takes a whole number from 0 to 4294967295, in decimal";
            // Ten digits at most keep stoull from overflowing. 4294967296 has ten too, so the
            // range is tested afterwards.
            if (text.empty() || text.size() > 10 || !AllOf(text, IsDigit)) return problem;
            if (std::stoull(text) > 0xFFFFFFFFull) return problem;
            return {};
        },
        "0-4294967295");
}

CLI::Validator AnsiCodePage() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::string problem = std::string("takes an ANSI code page: ") + deviceadmin::AnsiCodePageChoices();
            if (text.empty() || text.size() > 4 || !AllOf(text, IsDigit)) return problem;
            // The number is tested before it is cast to CodePage. A known page may still lack
            // tables on this machine, which gets its own message.
            if (!deviceadmin::IsAnsiCodePage(uint32_t(std::stoul(text)))) return problem;
            if (!deviceadmin::CodePageAvailable(deviceadmin::CodePage(std::stoul(text))))
                return "code page " + text + ": this machine's C library has no tables for it (glibc's gconv modules)";
            return {};
        },
        "N");
}

CLI::Validator FolderName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) return "takes a folder, and an empty path names none (is a variable of the script empty?)";
            return {};
        },
        "");
}

CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::string problem = "takes seconds from 0 to 3600, such as 15 or 2.5";
            const std::size_t point = text.find('.');
            const std::string whole = text.substr(0, point);
            const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
            // Digits are required on both sides of a point, so .5 and 5. are refused. This must
            // come before Milliseconds, whose stoul throws on text without a number.
            if (whole.empty() || whole.size() > 4 || !AllOf(whole, IsDigit)) return problem;
            if (point != std::string::npos && (fraction.empty() || fraction.size() > 3 || !AllOf(fraction, IsDigit)))
                return problem;
            if (Milliseconds(text) > 3600u * 1000u) return problem;
            return {};
        },
        "");
}

std::vector<std::string> SplitPair(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

uint32_t PowerNumber(const std::string& checked) { return uint32_t(std::stoull(checked)); }

uint32_t Milliseconds(const std::string& checkedSeconds) {
    const std::size_t point = checkedSeconds.find('.');
    uint32_t ms = uint32_t(std::stoul(checkedSeconds.substr(0, point))) * 1000u;
    if (point != std::string::npos) {
        std::string fraction = checkedSeconds.substr(point + 1);
        // Pads the fraction to three digits so that it reads as milliseconds: 2.5 gives 500 and
        // 2.05 gives 050, for totals of 2500 and 2050.
        fraction.resize(3, '0');
        ms += uint32_t(std::stoul(fraction));
    }
    return ms;
}

// The security kind must be an exact name: anything but open and wep is held to the WPA rules.
std::string KeyProblem(const std::string& security, const std::string& key, bool addRecord) {
    if (security == "open") return "an open network takes no key; give --security wep, wpa-psk or wpa2-psk with it";
    if (security == "wep") {
        if ((key.size() == 10 || key.size() == 26) && AllOf(key, IsHex)) return {};
        return "a WEP key is 10 or 26 hexadecimal digits (0-9, a-f); this one is " + CharacterCount(key) + (AllOf(key, IsHex) ? "" : " and not all of them hexadecimal digits");
    }
    const bool hexKey = key.size() == 64 && AllOf(key, IsHex);
    const bool passphrase = key.size() >= 8 && key.size() <= 63 &&
                            AllOf(key, [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (!hexKey && !passphrase)
        return "a WPA key is a passphrase of 8 to 63 printable ASCII characters, or 64 hexadecimal digits; this one is " +
               CharacterCount(key);
    // For add, this refuses every 64-digit key and passphrases of 34 to 63 characters. WEP keys,
    // 26 digits at the longest, have already returned.
    if (addRecord && key.size() > kAddRecordKeyCharacters)
        return "add stores a key of at most 33 characters (the profile record it fills has no room for more); "
               "connect takes the longer ones";
    return {};
}

std::string CodePageProblem(const deviceadmin::Session& session, const std::string& argument, const std::string& utf8) {
    const uint32_t codePage = uint32_t(session.codePage());
    const std::u16string text = Wide(utf8);
    if (!CodePageHolds(session, text))
        return argument + ": the device keeps names in its code page " + std::to_string(codePage) +
               ", which cannot hold every character of this text";
    // A double-byte code page spends two bytes on most characters of its script.
    const std::size_t bytes = CodePageBytes(session, text);
    // ProfileName lets 32 characters through, yet 20 that take two bytes each make 40 bytes and
    // are refused here.
    if (bytes > kNameCharacters)
        return argument + ": " + std::to_string(bytes) + " bytes in the device's code page " +
               std::to_string(codePage) + ", and a name or SSID holds 32; shorten it";
    return {};
}

}  // namespace znwlan_cli
