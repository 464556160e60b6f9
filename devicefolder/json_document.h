// Reading a device folder's JSON files (device.json, runtime.json) so that every refusal
// names the line of the member it is about: a member reader throws BadMember through Refuse,
// and ReadJsonDocument turns that, or a syntax error, into "line N, column M: message". No
// message repeats what the file holds (a damaged file may hold a key anywhere), and a document
// nested too deep or holding too many values is refused before it takes much memory.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace devicefolder {

using Json = nlohmann::json;
using JsonPointer = Json::json_pointer;

struct BadMember {
    JsonPointer where;
    std::string message;
};

[[noreturn]] void Refuse(const JsonPointer& where, std::string message);

// The member, or null when the object has none of that name.
const Json* Member(const Json& object, const char* name);
// Refuses anything but an object whose members all have one of the known names.
void CheckMembers(const Json& object, const JsonPointer& where, std::initializer_list<const char*> known);
std::string Text(const Json& value, const JsonPointer& where);
bool Truth(const Json& value, const JsonPointer& where);
uint64_t Unsigned(const Json& value, const JsonPointer& where, uint64_t largest);

// An IPv4 address as dotted decimal: four numbers of 0 to 255.
std::array<uint8_t, 4> Ipv4(const Json& value, const JsonPointer& where);

// False with error "line N, column M: ..." for a syntax error, a document too deep or too
// large, or a member that read refused.
bool ReadJsonDocument(std::string_view text, const std::function<void(const Json&)>& read, std::string* error);

}  // namespace devicefolder
