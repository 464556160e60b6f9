// The simulated handheld's registry: keys under HKEY_LOCAL_MACHINE with case-insensitive
// key and value names, typed values of any size, and the query semantics of the device.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct RegValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    bool operator==(const RegValue& other) const { return type == other.type && data == other.data; }
};

class Registry {
public:
    struct Key {
        Key();
        uint64_t serial;      // tells a key from a later one of the same path
        std::u16string name;  // as first created, for listing and saving
        // Folded name -> (name, value) and folded name -> key; looked up by any string view.
        std::map<std::u16string, std::pair<std::u16string, RegValue>, std::less<>> values;
        std::map<std::u16string, std::unique_ptr<Key>, std::less<>> subkeys;
    };

    struct Counters {
        uint64_t opens = 0;
        uint64_t queries = 0;
        uint64_t sets = 0;
        std::map<std::u16string, uint64_t> valueQueries;  // folded value name -> queries, in any key
    };

    Registry();

    // ---- What tests and device folders use: paths are backslash-separated, UTF-8 ----
    bool keyExists(std::string_view path) const;
    void createKey(std::string_view path);
    bool deleteKey(std::string_view path);
    void setValue(std::string_view path, std::string_view name, uint32_t type, std::vector<uint8_t> data);
    void setDword(std::string_view path, std::string_view name, uint32_t value);
    void setString(std::string_view path, std::string_view name, std::string_view utf8);
    void setMultiString(std::string_view path, std::string_view name, const std::vector<std::string>& strings);
    bool deleteValue(std::string_view path, std::string_view name);
    std::optional<RegValue> value(std::string_view path, std::string_view name) const;
    std::optional<uint32_t> dword(std::string_view path, std::string_view name) const;  // a 4-byte value
    std::optional<std::string> string(std::string_view path, std::string_view name) const;  // UTF-8, to the first NUL
    std::vector<std::string> valueNames(std::string_view path) const;
    std::vector<std::string> subkeyNames(std::string_view path) const;

    const Key& root() const { return *root_; }
    Key& root() { return *root_; }
    bool operator==(const Registry& other) const;

    // ---- Fault injection ----
    void failOpen(std::string_view path);                         // the key cannot be opened or created
    void failSet(std::string_view path, std::string_view name);   // that value cannot be written
    void clearFaults();

    Counters counters;
    uint64_t queriesOf(std::string_view name) const;  // of the value of that name, in any key
    // Advances on every change made through the platform calls, and on those the device's
    // own parts make while it runs (the supplicant's).
    uint64_t changeCount = 0;

    // ---- The platform's view (Win32 semantics), used by the seam ----
    long open(std::u16string_view path, bool create, uintptr_t* handle);
    long query(uintptr_t handle, std::u16string_view name, uint32_t* type, void* data, uint32_t* size);
    long set(uintptr_t handle, std::u16string name, uint32_t type, const void* data, uint32_t size);
    long removeValue(uintptr_t handle, std::u16string_view name);
    long removeKey(std::u16string_view path);
    void close(uintptr_t handle);

private:
    Key* find(const std::u16string& foldedPath) const;
    Key* findOrCreate(const std::u16string& path);
    // The key an open handle stands for: kInvalidHandle for no open handle, kKeyDeleted when
    // its key has been deleted since.
    long keyOf(uintptr_t handle, Key** key) const;

    struct OpenKey {
        std::u16string path;  // folded
        uint64_t serial;
    };

    std::unique_ptr<Key> root_;
    std::map<uintptr_t, OpenKey> handles_;
    uintptr_t nextHandle_ = 0x100;
    std::set<std::u16string> failingOpens_;                            // folded paths
    std::set<std::pair<std::u16string, std::u16string>> failingSets_;  // folded path, folded name
};

// Text helpers shared by the simulated parts.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string FoldCase(std::u16string_view text);  // case-insensitive form of a key or value name

}  // namespace sim
