#include "devicefolder/json_document.h"

#include <algorithm>
#include <utility>

#include "devicefolder/json_lines.h"

namespace devicefolder {
namespace {

// nlohmann's message without its own prefix and position, which the caller gives as a line.
std::string SyntaxMessage(const std::string& what) {
    const std::size_t column = what.find("column ");
    const std::size_t colon = column == std::string::npos ? what.find("] ") : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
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
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
            Refuse(where / name, "unknown member \"" + name + "\"");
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

bool ReadJsonDocument(std::string_view text, const std::function<void(const Json&)>& read, std::string* error) {
    const char* reached = text.data();
    ReadingIterator first(text.data(), &reached), last(text.data() + text.size(), &reached);
    std::size_t line = 1;
    std::string message;
    try {
        read(Json::parse(first, last));
        return true;
    } catch (const Json::exception& failure) {
        // A syntax error, or a number too large for any type: where the reading stopped.
        line = LineAt(text, std::size_t(reached - text.data()));
        message = SyntaxMessage(failure.what());
    } catch (const BadMember& bad) {
        line = LineOfValue(text, bad.where);
        message = bad.message;
    }
    if (error != nullptr) *error = "line " + std::to_string(line) + ": " + message;
    return false;
}

}  // namespace devicefolder
