// The simulated handheld's registry: keys under HKEY_LOCAL_MACHINE with case-insensitive
// key and value names, typed values of any size, and the query semantics of the device.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The order of the registry's folded names, the order a saved registry lists them in: unit
// by unit, a name before the longer ones it begins. Compared four units at a time, since
// walking key paths is most of what the registry does.
struct NameOrder {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        const std::size_t common = a.size() < b.size() ? a.size() : b.size();
        std::size_t i = 0;
        for (; i + 4 <= common; i += 4) {
            uint64_t x, y;
            std::memcpy(&x, a.data() + i, sizeof x);
            std::memcpy(&y, b.data() + i, sizeof y);
            if (x != y) break;
        }
        for (; i < common; ++i)
            if (a[i] != b[i]) return a[i] < b[i];
        return a.size() < b.size();
    }
};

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
        std::map<std::u16string, std::pair<std::u16string, RegValue>, NameOrder> values;
        std::map<std::u16string, std::unique_ptr<Key>, NameOrder> subkeys;
    };

    struct Counters {
        uint64_t opens = 0;
        uint64_t queries = 0;
        uint64_t sets = 0;
        std::map<std::u16string, uint64_t, NameOrder> valueQueries;  // folded value name -> queries, in any key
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
    // The stored value itself, or null: good until the registry next changes.
    const RegValue* valueAt(std::string_view path, std::string_view name) const;
    std::optional<uint32_t> dword(std::string_view path, std::string_view name) const;  // a 4-byte value
    std::optional<std::string> string(std::string_view path, std::string_view name) const;  // UTF-8, to the first NUL
    std::vector<std::string> valueNames(std::string_view path) const;
    std::vector<std::string> subkeyNames(std::string_view path) const;

    const Key& root() const { return *root_; }
    // The whole tree, to be replaced at once (a saved registry read in): the keys of open
    // handles may go with it, so the handles look their keys up again.
    Key& root() {
        ++keysMayHaveGone_;
        return *root_;
    }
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
    long set(uintptr_t handle, std::u16string_view name, uint32_t type, const void* data, uint32_t size);
    long removeValue(uintptr_t handle, std::u16string_view name);
    long removeKey(std::u16string_view path);
    void close(uintptr_t handle);

private:
    Key* find(std::u16string_view foldedPath) const;
    Key* findOrCreate(std::u16string_view path);
    Key* keyAt(std::string_view path) const;  // a UTF-8 path
    // The key an open handle stands for: kInvalidHandle for no open handle, kKeyDeleted when
    // its key has been deleted since.
    long keyOf(uintptr_t handle, Key** key);

    struct OpenKey {
        std::u16string path;  // folded
        uint64_t serial;
        // The key itself, while no key has gone since it was looked up (keysMayHaveGone_ is
        // still seen): keys never move, so until one goes the path leads to this one.
        Key* key;
        uint64_t seen;
    };

    // The key at a folded path, from the keys opens found last when it is one of them: the
    // library opens the same few keys over and over. A slot holds while no key has gone
    // since. Only opens fill the slots, so that lookups alone may run side by side.
    Key* lookup(std::u16string_view foldedPath, uint64_t hash) const;
    Key* foundAt(std::u16string_view foldedPath, uint64_t hash);
    struct FoundKey {
        std::u16string path;  // folded
        Key* key = nullptr;
        uint64_t seen = 0;
    };

    std::unique_ptr<Key> root_;
    std::unique_ptr<std::array<FoundKey, 256>> found_;  // by the high byte of the path's hash, from the first open
    std::map<uintptr_t, OpenKey> handles_;
    std::map<uintptr_t, OpenKey>::node_type closed_;  // the last closed handle's, for the next open
    uintptr_t nextHandle_ = 0x100;
    uint64_t keysMayHaveGone_ = 0;  // advances with each delete of a key and each replacement of the tree
    std::set<std::u16string, std::less<>> failingOpens_;               // folded paths
    std::set<std::pair<std::u16string, std::u16string>> failingSets_;  // folded path, folded name
};

// Text helpers shared by the simulated parts.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string FoldCase(std::u16string_view text);  // case-insensitive form of a key or value name
// The same of one unit (folding goes unit by unit); ASCII, the common case, without the table.
char16_t FoldCaseBeyondAscii(char16_t unit);
inline char16_t FoldCaseUnit(char16_t unit) {
    if (unit >= 0x80) return FoldCaseBeyondAscii(unit);
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - 0x20) : unit;
}

}  // namespace sim
