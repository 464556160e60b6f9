#include "devicefolder/json_document.h"

#include <algorithm>
#include <utility>

#include "devicefolder/json_lines.h"

namespace devicefolder {
namespace {

// Far deeper than any device.json or runtime.json, and few enough values (objects, arrays,
// member names and scalars) that the parsed document stays within a small multiple of the
// file's size: a few thousand access points fit.
constexpr int kDeepest = 16;
constexpr std::size_t kMostValues = 1u << 16;

struct TooLarge {
    std::string message;
};

// nlohmann's message without its own prefix and position, which the caller gives as a line
// and a column, and without what it last read: the text of a damaged file (a key, say) is
// never repeated.
std::string SyntaxMessage(const std::string& what) {
    if (what.find("number overflow") != std::string::npos) return "a number too large for any value here";
    const std::size_t column = what.find("column ");
    const std::size_t colon = column == std::string::npos ? what.find("] ") : what.find(": ", column);
    std::string message = colon == std::string::npos ? what : what.substr(colon + 2);
    const std::size_t quoted = message.find("; last read: ");
    if (quoted != std::string::npos) message.erase(quoted);
    return message;
}

}  // namespace

void Refuse(const JsonPointer& where, std::string message) { throw BadMember{where, std::move(message)}; }

const Json* Member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void CheckMembers(const Json& object, const JsonPointer& where, std::initializer_list<const char*> known) {
    if (!object.is_object()) Refuse(where, "expected an object");
    for (const auto& member : object.items()) {
        const std::string& name = member.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; })) {
            // The name read is not repeated: in a damaged file it may be anything, a key too.
            std::string names;
            for (const char* k : known) names += std::string(names.empty() ? "" : ", ") + k;
            Refuse(where / name, "unknown member; the members here are " + names);
        }
    }
}

std::string Text(const Json& value, const JsonPointer& where) {
    if (!value.is_string()) Refuse(where, "expected a string");
    return value.get<std::string>();
}

bool Truth(const Json& value, const JsonPointer& where) {
    if (!value.is_boolean()) Refuse(where, "expected true or false");
    return value.get<bool>();
}

uint64_t Unsigned(const Json& value, const JsonPointer& where, uint64_t largest) {
    if (!value.is_number_unsigned() || value.get<uint64_t>() > largest)
        Refuse(where, "expected a whole number from 0 to " + std::to_string(largest));
    return value.get<uint64_t>();
}

std::array<uint8_t, 4> Ipv4(const Json& value, const JsonPointer& where) {
    const std::string text = Text(value, where);
    std::array<uint8_t, 4> address{};
    std::size_t at = 0;
    for (std::size_t part = 0; part < 4; ++part) {
        unsigned number = 0;
        std::size_t digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
            number = number * 10 + unsigned(text[at] - '0');
        const bool separated = part == 3 ? at == text.size() : at < text.size() && text[at++] == '.';
        if (digits == 0 || digits > 3 || number > 255 || !separated)
            Refuse(where, "expected an IPv4 address such as \"10.0.0.1\"");
        address[part] = uint8_t(number);
    }
    return address;
}

bool ReadJsonDocument(std::string_view text, const std::function<void(const Json&)>& read, std::string* error) {
    const char* reached = text.data();
    ReadingIterator first(text.data(), &reached), last(text.data() + text.size(), &reached);
    TextPlace place;
    std::string message;
    std::size_t values = 0;
    const Json::parser_callback_t limits = [&](int depth, Json::parse_event_t event, Json&) {
        if (depth > kDeepest) throw TooLarge{"nested deeper than " + std::to_string(kDeepest) + " levels"};
        // Objects, arrays and member names count too: each takes memory of its own.
        const bool ends = event == Json::parse_event_t::object_end || event == Json::parse_event_t::array_end;
        if (!ends && ++values > kMostValues) throw TooLarge{"more than " + std::to_string(kMostValues) + " values"};
        return true;
    };
    try {
        read(Json::parse(first, last, limits));
        return true;
    } catch (const Json::exception& failure) {
        // A syntax error, or a number too large for any type: where the reading stopped.
        place = PlaceAt(text, std::size_t(reached - text.data()));
        message = SyntaxMessage(failure.what());
    } catch (const TooLarge& large) {
        place = PlaceAt(text, std::size_t(reached - text.data()));
        message = large.message;
    } catch (const BadMember& bad) {
        place = PlaceOfValue(text, bad.where);
        message = bad.message;
    }
    if (error != nullptr)
        *error = "line " + std::to_string(place.line) + ", column " + std::to_string(place.column) + ": " + message;
    return false;
}

}  // namespace devicefolder
