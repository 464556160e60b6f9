// Reading a device folder's JSON files (device.json, runtime.json) so that every refusal
// names the line of the member it is about: a member reader throws BadMember through Refuse,
// and ReadJsonDocument turns that, or a syntax error, into "line N: message".
#pragma once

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

// False with error "line N: ..." for a syntax error or a member that read refused.
bool ReadJsonDocument(std::string_view text, const std::function<void(const Json&)>& read, std::string* error);

}  // namespace devicefolder
